// The shape of the desktop layer: what it holds now and where each later service goes.
#pragma once

// platform/gui is the one place that knows Qt Widgets. The GUI folders
// (controls, app, wizard, libraryeditor) stand on it; the engine folders
// never include it. schematic/ (drawing objects, the loop schematic) and
// presentation/ (report, plots) are plain engine folders: their model objects
// draw only through platform/core's DrawContext, their dialogs go in
// controls/, their views and windows in app/. The rules every part follows:
//
// - Logic lives in plain classes below this layer, tested without widgets:
//   what a key does to a text, which menu items exist and which are checked,
//   row layout, hit testing, what a dialog's OK applies. A widget here or in a
//   GUI folder holds a plain core, forwards input to it and implements the
//   small window interface the core talks to (see dataflow/ELDblEditCore.h).
// - The engine reaches the desktop only through platform/core's interfaces:
//   MessageSink (message boxes), HelpSink (help), MenuHost and CommandTarget
//   (pop-up menus and command state, platform/core/Commands.h), DrawContext
//   (drawing), PageSource (printing), FeedbackOverlay (rubber bands and
//   handles). This layer implements them; a test installs the recording fakes
//   instead.
// - Number text is C-locale; dialogs are built in code (no resource files),
//   sized in dialog units (DialogUnits.h) so they follow the font, filled on
//   open and read and range-checked on OK (DialogFields.h); property sheets
//   are tab pages with OK and Cancel, no Apply; a modeless dialog belongs to
//   its caller.
//
// Built now:
//   QPainterDrawContext.h  platform/core's DrawContext (logical units, y up;
//                    pens, brushes, fonts by cell height, text rotated by
//                    quarter turns, opaque or in wrapped blocks, paths with
//                    arcs, regions, bitmaps, clip rectangles, pixels per inch)
//                    on a QPainter: a widget, an image, SVG, PDF or a printer.
//   KeptImage.h      a drawing's unchanged layers (QPainterLayerCache.cpp) kept as
//                    pixels on raster targets and laid down again in bands
//                    that stay on the painting thread (PaintingThreadRows.h).
//   KeptPixelsStyle.h, PaintCallRecord.h  the application's style over the
//                    desktop's: tall scroll bars and frames kept as pixels
//                    while the record of their painter calls is unchanged.
//   RenderTargets.h  a drawing rendered into a QImage (PNG), SVG text or a PDF
//                    page. Tests of drawing code use platform/core's
//                    RecordingDrawContext instead.
//   ClipboardPicture.h  part of a drawing on the clipboard: SVG at its size
//                    in millimetres and a PNG, with an optional text.
//   Printing.h       a platform/core PageSource printed page by page at the
//                    printer's resolution inside its margins: the print
//                    dialog with a page range, the preview, and PDF files
//                    written whole with no printer (Qt PrintSupport).
//   FeedbackLayer.h  rubber bands, outlines and handles of a core FeedbackOverlay over any view, no XOR.
//   CommandBars.h    menu bar with view pop-ups, tool bar, status panes, accelerators from one table.
//   KeyChords.h      accelerator keys; in-place editors keep Return, Escape, Delete, F2 and Ctrl keys.
//   PopupMenus.h     the MenuHost on QMenu: command states asked before the
//                    menu shows, the chosen command executed through the target.
//   PendingPaint.h   painting and timers during long work on the GUI thread,
//                    user input left queued: the status box and the progress
//                    dialog use it, the busy cursor is to.
//   MessageBoxes.h   the MessageSink on QMessageBox, with the Help button
//                    that opens the box's help context (string id + 0x30000).
//   InfoTip.h        the balloon tip pointing at a point: edit-box messages, delayed, auto-hiding.
//   DialogUnits.h    dialog units to pixels for the dialog's font.
//   DialogFields.h   range-checked dialog fields (the message, then the focus
//                    back in the field), and the Cancel button by its role.
//   RadioGroup.h, GroupBoxControls.h  radio-group index exchange; enabling
//                    and showing the controls inside a group box.
//   ColourBox.h, ChooseName.h, EditNameDialog.h  the colour swatch, the
//                    "Choose Name" and "Edit Name" dialogs.
//   FileDialogs.h    the engine's file chooser on the desktop's open and save dialogs.
//   VirtualKey.h     Qt keys to the virtual-key codes parameters are sent.
//   ImageList.h      a list of images by index (SVG or PNG files), drawn into cells.
//   ListCtrlEx.h     the sortable report list over platform/core's ListTable
//                    (every sort kind, dates in the user's locale, banded
//                    whole-row highlight, sizing to contents, two-line
//                    headers, link cells with a hand cursor and status text,
//                    the sort mark, widths the user drags kept and offered to
//                    save, row check boxes, column moves by header drag).
//   StatusBoxDialog.h  the modeless progress window of catalogue fills.
//   SelectorGuideDialog.h  the "Select Device" dialog over a plain SelectorGuide.
//   DesktopWebLinks.h  the WebLinkSink that hands checked http(s) addresses to the browser.
// In the GUI folders:
//   controls/        the parameter edit box and drop-down editor (both take
//                    the shortcut override), the one-value dialog, the
//                    numeric property sheet, the icon cell, the tuning-table
//                    dialogs, the rich-text view and pane, the plot viewer,
//                    the report options, axis-scale, mask, marker-position
//                    and trace-file dialogs, the add-library-file dialog;
//                    the parameter list's painting through DrawContext
//                    (EdListPainter.h) and its in-place editors
//                    (CListEditCtrl, CComboInListView on the edit box and
//                    drop-down).
//   app/             the application object (CYAApp: start-up in its fixed
//                    order with hooks, folder kinds, per-user settings, font
//                    roles and "fonts.sav", the busy cursor, the printer and
//                    Print Setup), the progress dialog, the help viewer (the
//                    HelpSink), child programs, the information box, template
//                    chooser, tutorial properties, about box, library error
//                    window and text-file viewer, dropped files, posted
//                    actions, the main frame (CMainFrame: design windows in
//                    a QMdiArea, command bars, the route active design
//                    window, frame, application, its placement), context
//                    help, the message window, the parameter list window
//                    (CEdListViewWidget over dataflow's CEdListView: rows,
//                    layout, current cell and input are headless), and the
//                    ostrel program.
//
//   app/ also       the workbook document and view (CYADesktopWorkbookDoc on
//                    dataflow's CYAWorkbookDoc, CYAWorkbookView on the tab
//                    strip ScrollTab), the PLL workbook document and the
//                    ".pll" file (PLLWorkbookDoc, PLLWorkbookFile; saving is
//                    atomic, a bad file changes nothing open), the worksheet
//                    view CYAView (zoom, grid, printing, copy as SVG and PNG,
//                    selection, drawing tools and form mode through
//                    schematic's DrawEditController and DrawFormInput), the
//                    drawing window YADrawingWindow, the design window's menu,
//                    the splash, welcome pages, tip of the day and library
//                    provisioning.
//   wizard/          the new-design wizard: the sheet, the page base and every
//                    page, each page's checks in a plain class beside it; the
//                    configuration dialog framework, the converter clock
//                    configuration and the transmit translation-loop
//                    configuration.
//   libraryeditor/   kestrane: its SDI frame on the same command bars and route.

