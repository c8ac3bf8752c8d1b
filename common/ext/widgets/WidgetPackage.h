#pragma once

#include "common/ext/widgets/WidgetConfig.h"
#include "common/ext/widgets/WidgetDescription.h"

/// Access to the files of a package. These read from storage and log what goes wrong; any thread may call.
namespace Widget {

/// Null when there is no such file in the package.
vboost::shared_ptr<IO::InputStream> openWidgetFile(const WidgetInfo& info, const std::string& name);

std::optional<WidgetDescription> getDescription(const WidgetInfo& info, std::string_view locale);
/// Skips the packages that have none.
std::vector<WidgetDescription> getDescriptions(const std::vector<WidgetInfo>& infos, std::string_view locale);

std::optional<WidgetConfig> getConfig(const WidgetInfo& info);

/// The zip files that the user has put on removable storage, readable or not.
std::vector<WidgetInfo> scanCustomWidgets();

} // namespace Widget
