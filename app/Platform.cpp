// Starts and stops the platform services the game runs on.
#include "app/AppOptions.h"

void StartPlatform(const AppOptions&) {}
void StopPlatform() {}
int TargetFrameRate() { return 60; }
