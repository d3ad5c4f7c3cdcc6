#pragma once
// The content settings the engine is started with: the portrait measure of the
// landscape logical screen, the frame rate, the letterbox scaling and the
// image variants by pixel density.
namespace config {

inline constexpr int CONTENT_WIDTH = 320;   // portrait measure of the 480-wide landscape screen
inline constexpr int CONTENT_HEIGHT = 480;
inline constexpr int FPS = 60;
inline constexpr const char* SCALE = "letterbox";  // uniform fit, centred; the rest shows what lies beyond

// "@2" from 2 pixels per logical unit, "@4" from 4.
struct ImageSuffix {
    const char* suffix;
    double minScale;
};
inline constexpr ImageSuffix IMAGE_SUFFIX[] = {{"@2", 2}, {"@4", 4}};

}  // namespace config
