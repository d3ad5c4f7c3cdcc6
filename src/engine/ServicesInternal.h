#pragma once
// Engine-internal: the pieces of the services that Services.cpp wires up.
namespace eng::services::internal {

// Installs the services when the application runs and they are not yet.
void ensureInstalled();

// Native.cpp
void deliverAlert();
void deliverWebView();
void resetNative();
void installKeyFilter();
void removeKeyFilter();

// GameNet.cpp
void deliverNet();
void resetNet();

}  // namespace eng::services::internal
