#pragma once
// Native services: alert dialogs, external addresses, mail, quit, platform
// facts and the web view. Every answer arrives on the main thread between frames.
// Every call is traced ("alert", "alert.answer", "url.open", "mail",
// "webview.create", "webview.request", "webview.show", "webview.hide",
// "webview.remove", "webview.event").
#include <functional>
#include <string>
#include <vector>

namespace eng::native {

// An alert drawn by the engine over the stage; it takes all touches while
// open. The answer is the 1-based button index (0 = cancelled). Enter answers
// the default button (the last one), Escape cancels. An alert shown while
// another is open waits for it to be answered.
void showAlert(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
               std::function<void(int index)> onAnswer);
bool alertOpen();
// The open alert's title and buttons (empty when none is open).
std::string alertTitle();
std::vector<std::string> alertButtons();
// Answers the open alert with button index (0 cancels; out of range does
// nothing), delivered between frames: the --input verb "F alert N".
void answerAlert(int index);
// What Enter ("enter") and Escape ("escape") do while an alert is open.
void alertKey(const std::string& key);

// Opens an http or https address in the system's opener; any other scheme,
// and an address with spaces or control characters, is refused (false).
bool openURL(const std::string& url);
// The mail composer, as a mailto: address with the recipient and subject.
bool composeMail(const std::string& to, const std::string& subject, const std::string& body = "");
// Whether accepted addresses are handed to the system opener (xdg-open).
// Off in headless runs, where they are only traced.
void setLaunching(bool on);
bool launching();

void quit();
std::string platformName();   // "Linux" unless --platform says otherwise
std::string deviceModel();    // "desktop"
size_t textureMemoryUsed();   // bytes
void hideStatusBar();         // nothing to do on desktop
void enableMultitouch();      // touch is always multi-finger here

}  // namespace eng::native

namespace eng::webview {

struct Event {
    std::string type;   // "link" or "error"
    std::string url;    // link: the tapped address; error: the requested one
    int errorCode = 0;  // error: below 0
};
using Handle = int;  // 0: none

// Failing: there is no browser, so the first request of each view reports
// an error in the next frame (the windowed game). Scripted: nothing happens
// by itself; inject() delivers events (headless runs, tests; the --input
// verbs "F webview error" and "F webview link URL").
enum class Mode { Failing, Scripted };
void setMode(Mode m);
Mode mode();

// A web view over the stage at (x, y, w, h) content units, created hidden.
Handle create(double x, double y, double w, double h, std::function<void(const Event&)> listener);
void request(Handle h, const std::string& url);
void show(Handle h);
void hide(Handle h);
void remove(Handle h);
bool exists(Handle h);
bool isShown(Handle h);

// Delivers an event to the newest live view in the next frame.
void inject(const Event& e);

}  // namespace eng::webview
