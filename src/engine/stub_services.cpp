// TEMPORARY link stubs for Native.h and GameNet.h; replaced by the real services.
#include "engine/GameNet.h"
#include "engine/Native.h"

namespace eng::native {
// The callback is dropped, so code that waits for a button choice does not go on. This agrees with
// alertOpen() answering false.
void showAlert(const std::string&, const std::string&, const std::vector<std::string>&, std::function<void(int)>) {}
bool alertOpen() { return false; }
bool openURL(const std::string&) { return false; }
bool composeMail(const std::string&, const std::string&, const std::string&) { return false; }
void quit() {}
// With this name global::initFor() leaves ANDROID_VERSION false and picks the fonts not meant for
// "Win".
std::string platformName() { return "Linux"; }
std::string deviceModel() { return "Desktop"; }
size_t textureMemoryUsed() { return 0; }
void hideStatusBar() {}
void enableMultitouch() {}
}  // namespace eng::native
namespace eng::webview {
// Answers 0 and drops the event callback; the calls below accept any handle and do nothing with
// it.
Handle create(double, double, double, double, std::function<void(const Event&)>) { return 0; }
void request(Handle, const std::string&) {}
void show(Handle) {}
void hide(Handle) {}
void remove(Handle) {}
}  // namespace eng::webview
namespace eng::gamenet {
void init(const std::string&) {}
// The callback gets neither success nor failure, and loggedIn() stays false.
void login(std::function<void(bool)>) {}
bool loggedIn() { return false; }
void loadAchievements(std::function<void(const AchievementList&)>) {}
void unlockAchievement(const std::string&, double) {}
void resetAchievements() {}
void submitScore(const std::string&, double) {}
void show(const std::string&) {}
}  // namespace eng::gamenet
namespace eng::analytics {
void init(const std::string&) {}
void logEvent(const std::string&) {}
}  // namespace eng::analytics
