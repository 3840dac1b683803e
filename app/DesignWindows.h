// The design document's template: a design opened from a file or made by File New in a window of its own.
#pragma once

#include <memory>
#include <string>

class CYAApp;
class PLLWorkbookDoc;

// The worksheet view as the page of every worksheet a workbook view shows.
void RegisterDesignViews();
// Reads the file into a new design document and shows it; false, after the document said why, when it
// cannot be read.
bool OpenDesignFile(CYAApp& app, const std::string& path);
// A new design from the application's pending design record.
bool OpenNewDesign(CYAApp& app);
// The window of a design: workbook view, parameter list and message window in the main frame, the window
// owning the document. False, with the document gone, when there is no main frame or no window.
bool ShowDesignWindow(CYAApp& app, std::unique_ptr<PLLWorkbookDoc> design);
