#pragma once

// Jobs are the application's long activities, which Java starts and stops by number. Main thread only.

using KDJobFunc = int (*)(int id);

void kdInstallJobVRL(int id, KDJobFunc start, KDJobFunc stop);

/// The job's own result, or -1 for an unknown id. The function is called whether or not the job is running.
int kdStartJobVRL(int id);
int kdStopJobVRL(int id);

/// Stops the running jobs in order of id.
void kdStopAllJobsVRL();
