#pragma once
// Native services: alert dialogs, external addresses, mail, quit, platform
// facts and the web view. Every answer arrives on the main thread between frames.
#include <functional>
#include <string>
#include <vector>

namespace eng::native {

// An alert drawn by the engine over the stage; it takes all touches while
// open. The answer is the 1-based button index (0 = cancelled).
void showAlert(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
               std::function<void(int index)> onAnswer);
bool alertOpen();

// Opens an http or https address in the system's opener; any other scheme is
// refused (false).
bool openURL(const std::string& url);
// The mail composer, as a mailto: address.
bool composeMail(const std::string& to, const std::string& subject, const std::string& body = "");

void quit();
std::string platformName();   // "Linux" unless --platform says otherwise
std::string deviceModel();
size_t textureMemoryUsed();   // bytes
void hideStatusBar();         // nothing to do on desktop
void enableMultitouch();      // touch is always multi-finger here

}  // namespace eng::native

namespace eng::webview {

struct Event {
    std::string type;   // "link" or "error"
    std::string url;
};
using Handle = int;  // 0: none

// A web view over the stage at (x, y, w, h) content units.
Handle create(double x, double y, double w, double h, std::function<void(const Event&)> listener);
void request(Handle h, const std::string& url);
void show(Handle h);
void hide(Handle h);
void remove(Handle h);

}  // namespace eng::webview
