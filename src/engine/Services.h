#pragma once
// Engine-internal glue of the services (audio, alerts, web view, game
// network, analytics) with the application.
//
// The services install themselves on first use once the application runs:
// a frame-start hook delivers what is due (audio completions, alert
// answers, web-view events, network replies, in that order), a shutdown
// hook closes them, and the --input verbs "alert" and "webview" are added.
// install() does the same at once (call it after app::init so that the
// script verbs exist from frame 1). Without a running application (unit
// tests) nothing is installed: call deliverPending() in place of a frame.
namespace eng::services {

void install();
bool installed();
// Delivers everything that is due now.
void deliverPending();
// Forgets every service's state (tests; also the shutdown hook).
void resetAll();

}  // namespace eng::services
