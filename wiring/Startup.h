#pragma once
// How the program comes to life: the steps before the event loop starts.

// Platform features, file types, the application object and its menus.
void _EarlyStartup();
// Makes and registers the application object.
void _NewAppInstance();
// Run by the application once it is set up: opens the main window.
void _LateStartup();
void _MakeDefaultView();
// The process entry: the start-up chain, then the event loop.
int RunRebaptor(int argc, char** argv);
