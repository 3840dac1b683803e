// The shape of the desktop layer: what it holds now and where each later service goes.
#pragma once

// platform/gui is the one place that knows Qt Widgets. The GUI folders
// (controls, plots, schematic, wizard, app, libraryeditor) stand on it; the
// engine folders never include it. The rules every part follows:
//
// - Logic lives in plain classes below this layer, tested without widgets:
//   what a key does to a text, which menu items exist and which are checked,
//   row layout, hit testing, what a dialog's OK applies. A widget here or in a
//   GUI folder holds a plain core, forwards input to it and implements the
//   small window interface the core talks to (see dataflow/ELDblEditCore.h).
// - The engine reaches the desktop only through platform/core's interfaces:
//   MessageSink (message boxes), HelpSink (help), MenuHost and CommandTarget
//   (pop-up menus and command state, platform/core/Commands.h). This layer
//   implements them; a test installs the recording fakes instead.
// - Number text is C-locale; dialogs are built in code (no resource files),
//   sized in dialog units (DialogUnits.h) so they follow the font.
//
// Built now:
//   QPainterDrawContext.h  platform/core's DrawContext (logical units, y up;
//                    pens, brushes, fonts by cell height, text rotated by
//                    quarter turns, opaque or in wrapped blocks, paths with
//                    arcs, regions, bitmaps, clip rectangles, pixels per inch)
//                    on a QPainter: a widget, an image, SVG, PDF or a printer.
//   RenderTargets.h  a drawing rendered into a QImage (PNG), SVG text or a PDF
//                    page. Tests of drawing code use platform/core's
//                    RecordingDrawContext instead.
//   Printing.h       a platform/core PageSource printed page by page at the
//                    printer's resolution inside its margins: the print
//                    dialog with a page range, the preview, and PDF files
//                    written whole with no printer (Qt PrintSupport).
//   MessageBoxes.h   the MessageSink on QMessageBox, with the Help button
//                    that opens the box's help context (string id + 0x30000).
//   InfoTip.h        the message tip above an edit box.
//   PopupMenus.h     the MenuHost on QMenu: command states asked before the
//                    menu shows, the chosen command executed through the target.
//   DialogUnits.h    dialog units to pixels for the dialog's font.
//   DialogFields.h   range-checked dialog fields (the message, then the focus
//                    back in the field), and the Cancel button by its role.
//   VirtualKey.h     Qt keys to the virtual-key codes parameters are sent.
//   ImageList.h      a list of images by index (SVG or PNG files), drawn into cells.
//   ListCtrlEx.h     the sortable report list over platform/core's ListTable
//                    (number columns by value, sizing to contents, two-line
//                    headers, link cells with a hand cursor and status text,
//                    the sort mark, widths the user drags kept and offered to
//                    save).
//   PendingPaint.h   painting and timers during long work on the GUI thread,
//                    user input left queued: the status box uses it, the
//                    progress dialog and the busy cursor are to.
//   StatusBoxDialog.h  the modeless progress window of catalogue fills.
//   SelectorGuideDialog.h  the "Select Device" dialog over a plain SelectorGuide.
//   DesktopWebLinks.h  the WebLinkSink that hands checked http(s) addresses to the browser.
//   CommandBars.h    menu bar with view pop-ups, tool bar, status panes, accelerators from one table.
//   KeyChords.h      accelerator keys; in-place editors keep Return, Escape, Delete, F2 and Ctrl keys.
//   FeedbackLayer.h  rubber bands, outlines and handles of a core FeedbackOverlay over any view, no XOR.
//
// To come, each with the issue that first needs it, in these shapes:
//   Application      an application object owning the document templates,
//                    the settings (platform/core Profile) and the message and
//                    help sinks; command routing by identifier through a chain
//                    of CommandTargets (active view, document, frame, app),
//                    with CommandState updates for menus and toolbars before
//                    they show (the same protocol as PopupMenus.h).
//   Documents        a document/view pair: a document with its modified flag,
//                    the save prompt ("Save changes to ...?" Yes/No/Cancel
//                    through MessageSink), load and save through
//                    platform/core Archive and SaveArchive (never a half file);
//                    document templates naming the file filter and the frame.
//   Frames           an MDI frame (QMdiArea) with per-document menus, a
//                    toolbar, status panes and accelerators from one command
//                    table, and an SDI frame for the library editor; splitters
//                    with ideal and minimum sizes.
//   Dialogs          modal QDialogs built in code with a data exchange step
//                    (fill on open, read and range-check on OK, DialogFields.h)
//                    and modeless dialogs (status box) owned by their caller;
//                    property sheets (QTabWidget pages, OK/Cancel, no Apply)
//                    and a wizard sheet with page identifiers, Back/Next/Finish
//                    and routes decided by the plain wizard model.
//   Lists            the owner-drawn tree list of parameter rows with in-place
//                    editors (the edit box and drop-down of controls/ serve
//                    there), drawn through DrawContext from the headless
//                    EdListRows; a sortable report list (QTreeView over a plain
//                    table model, numeric columns compared as numbers); a tab strip.
//   Rich text        a view fed by the document model of the rich-text reader.
//   Clipboard        text, and pictures as SVG and PNG rendered by DrawContext.
//   Events           timers and posted messages (queued calls on the GUI
//                    thread), cursors (busy cursor behind YAWaitCursor,
//                    painting through PendingPaint.h), mouse
//                    capture, tooltips; rubber-band feedback repaints in place.
//   Help             a HelpSink that looks a context id or keyword up in the
//                    installed help and opens the topic.
