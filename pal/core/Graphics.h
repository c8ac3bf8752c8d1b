#pragma once

// The drawing surface belongs to Java. Main thread only.

enum KDGFXContextValueVRL : int { KD_GFX_WIDTH_VRL = 1, KD_GFX_HEIGHT_VRL = 2 };

void kdGFXSetRedrawHandler(void (*handler)());

/// Asks Java for a frame; it answers later with `palRedraw`, which runs the handler.
void kdGFXRequestRedraw();
void palRedraw();

/// False when Java's answer is negative, as it is while there is no surface.
bool kdGFXQueryMainContextVRL(int value, int* result);

void kdGFXInitLoaderVRL();
void kdGFXShutdownLoaderVRL();
void kdGFXEnterLoaderVRL();
void kdGFXLeaveLoaderVRL();
void kdGFXChangeLoaderVRL(bool flag);
