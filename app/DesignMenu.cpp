// The design window's menu: the document's commands under the texts the no-document menu uses for its own.
#include "app/DesignMenu.h"

#include "app/CMainFrame.h"
#include "app/CYAApp.h"
#include "app/CYADesktopWorkbookDoc.h"
#include "app/CYAView.h"
#include "app/PLLWorkbookDoc.h"
#include "schematic/DrawTool.h"

// Builds the whole menu of a design window from tables of command ids and texts. Each table
// becomes a pop-up here, sub-menus and the recent files are added to the pop-ups that need them,
// and DesignMenu sets the results side by side under their titles. Nothing is executed or enabled
// in this code: an item carries just an id, which belongs to the application, the frame, the
// document or the worksheet view. The recent files are read only during the call.
platform::PopupMenu MenuPopupOf(std::initializer_list<std::pair<unsigned, const char*>> items) {
  platform::PopupMenu menu;
  for (const auto& [id, text] : items) {
    // The text alone decides, so the id of a separator is ignored and the tables write it as 0.
    if (text == nullptr)
      menu.AddSeparator();
    else
      menu.AddItem(id, text);
  }
  return menu;
}

// Appends to a pop-up the caller has already begun, so it has to be called after the caller's own
// items are in. It adds no separator in front of the recent files; the caller's table has to end
// with one.
void AddRecentFilesAndExit(platform::PopupMenu& file, const std::vector<std::string>& recentFiles) {
  // The placeholder borrows the id of the first recent file. The two can't meet, since the loop
  // below adds nothing for an empty list.
  if (recentFiles.empty()) file.AddItem(FrameCommand::RecentFile1, "Recent File");
  // Ids count from 0 and labels from 1: the third path, i = 2, gets RecentFile1 + 2 and the text
  // "&3 " followed by the path. The limit keeps the ids inside the range of kRecentFileCount
  // numbers; paths beyond it are left out.
  for (std::size_t i = 0; i < recentFiles.size() && i < CYAApp::kRecentFileCount; ++i)
    file.AddItem(FrameCommand::RecentFile1 + static_cast<unsigned>(i),
                 "&" + std::to_string(i + 1) + " " + recentFiles[i]);
  file.AddSeparator();
  file.AddItem(FrameCommand::AppExit, "E&xit");
}

namespace {

// A short name for the tables below. The parameter type is fixed, so the nested braces convert to
// id and text pairs without naming a type.
constexpr auto Popup = MenuPopupOf;

// The current worksheet's zoom, grid, drawing tools and form mode. Every item is the worksheet view's
// command, so on a page that is no worksheet the whole pop-up is greyed.
platform::PopupMenu SheetMenu() {
  using V = CYAView;
  using T = DrawTool;
  // A drawing tool's code is not a command id. Each tool entry goes through CommandOfTool, while
  // kSelectTool and the other V constants are used as ids directly.
  const auto tool = [](int code) { return V::CommandOfTool(code); };
  // The no-kind component is left out: like the one without a symbol it shows only its labels, and two
  // items that place the same thing only puzzle.
  const platform::PopupMenu schematic = Popup({{tool(T::kResistor), "&Resistor"},
                                               {tool(T::kCapacitor), "&Capacitor"},
                                               {tool(T::kInductor), "&Inductor"},
                                               {tool(T::kGround), "&Ground"},
                                               {tool(T::kVCO), "&VCO"},
                                               {tool(T::kReference), "R&eference"},
                                               {tool(T::kMixer), "&Mixer"},
                                               {tool(T::kFilter), "&Filter"},
                                               {tool(T::kMux), "M&ultiplexer"},
                                               {0, nullptr},
                                               {tool(T::kPin), "&Pin"},
                                               {tool(T::kBus), "&Bus"},
                                               {tool(T::kTerminal), "&Terminal"},
                                               {0, nullptr},
                                               {tool(T::kNoSymbol), "Component &without Symbol"}});
  // The plot tool asks for the result to plot first, hence its dots.
  platform::PopupMenu draw = Popup({{V::kSelectTool, "&Select"},
                                    {0, nullptr},
                                    {tool(T::kLine), "&Line"},
                                    {tool(T::kPolyLine), "P&oly-line"},
                                    {tool(T::kRectangle), "&Rectangle"},
                                    {tool(T::kDot), "&Dot"},
                                    {tool(T::kText), "&Text"},
                                    {tool(T::kTextBox), "Te&xt Box"},
                                    {tool(T::kIcon), "&Icon"},
                                    {tool(T::kPlot), "&Plot..."},
                                    {0, nullptr}});
  // A table holds only plain items and separators, so a sub-menu has to be added by its own call;
  // the separator that ends the table above sets it apart from the tools. Its access key is the m
  // because Select already has the S in this pop-up.
  draw.AddSubMenu("Sche&matic", schematic);
  platform::PopupMenu sheet = Popup({{V::kZoom50, "Zoom 50%"},
                                     {V::kZoom100, "Zoom 100%"},
                                     {V::kZoom125, "Zoom 125%"},
                                     {V::kZoom150, "Zoom 150%"},
                                     {V::kZoom200, "Zoom 200%"},
                                     {V::kZoomPrompt, "Zoom n%..."},
                                     {0, nullptr},
                                     {V::kGridProperties, "&Grid..."},
                                     {V::kDrawingOptions, "Drawing &Options..."},
                                     {0, nullptr}});
  // Draw belongs between the grid and drawing options and the Group item, so the table stops
  // before it and the rest of the pop-up is added call by call.
  sheet.AddSubMenu("&Draw", draw);
  // The r is the access key here, as the G is taken by Grid.
  sheet.AddItem(V::kGroup, "G&roup");
  sheet.AddItem(V::kApplyDrawingOptions, "&Apply Drawing Options");
  sheet.AddSeparator();
  sheet.AddItem(V::kFormMode, "&Form Mode");
  return sheet;
}

}  // namespace

// Each pop-up is finished before the bar is put together at the end. Those declared const are
// complete after their table; file and view are not const because more is added to them.
platform::MenuBar DesignMenu(const std::vector<std::string>& recentFiles) {
  using D = PLLWorkbookDoc;
  using W = CYADesktopWorkbookDoc;
  // Ids from three sources meet here: AppCommand for opening and setup, the document for saving,
  // the worksheet view for printing. A pop-up keeps only the number, so ids from different sources
  // must not coincide. The key after the tab is just text at this point; a changed shortcut also
  // has to be changed where the key is bound.
  platform::PopupMenu file = Popup({{AppCommand::FileNew, "&New\tCtrl+N"},
                                    {AppCommand::FileOpen, "&Open...\tCtrl+O"},
                                    {AppCommand::OpenRefDesign, "Open Ref. &Design"},
                                    {D::kFileSave, "&Save\tCtrl+S"},
                                    {D::kFileSaveAs, "Save &As..."},
                                    {0, nullptr},
                                    {CYAView::kPrint, "&Print...\tCtrl+P"},
                                    {CYAView::kPrintPreview, "Print Pre&view"},
                                    {AppCommand::PrintSetup, "P&rint Setup..."},
                                    {0, nullptr}});
  // Has to follow the table, whose closing separator divides printing from the recent files.
  AddRecentFilesAndExit(file, recentFiles);

  // Only Copy: no view of a design answers cutting, pasting or undoing, and an item that is never enabled
  // offers the user nothing.
  const platform::PopupMenu edit = Popup({{FrameCommand::EditCopy, "&Copy\tCtrl+C"}});
  const platform::PopupMenu recalc = Popup({{CYAWorkbookDoc::kCommandAutoRecalc, "&AutoRecalc"},
                                            {CYAWorkbookDoc::kCommandManualRecalc, "&Manual Recalc\tF9"},
                                            {CYAWorkbookDoc::kCommandRecalcAll, "&Recalc All\tCtrl+F9"}});
  // Separators make five groups: settings, analysis switches, building and programming, library
  // editing, and notes with the tutorial reset. The two notes commands are W's, the others D's.
  const platform::PopupMenu pll = Popup({{D::kPLLConfiguration, "P&LL Configuration"},
                                         {D::kPLLOptions, "PLL &Options"},
                                         {D::kReportOptions, "&Report Options"},
                                         {0, nullptr},
                                         {D::kJitterSweep, "Jitter Sweep"},
                                         {D::kDisableTimeDomain, "Disable Time Domain"},
                                         {D::kIndividualNoiseControl, "Individual Noise Control"},
                                         {0, nullptr},
                                         {D::kBuild, "&Build"},
                                         {D::kProgrammingAssistant, "&Chip Programming Assistant"},
                                         {D::kProgramChip, "&Program Chip"},
                                         {0, nullptr},
                                         {D::kEditCurrentVCO, "Edit Current VCO"},
                                         {D::kEditCurrentReference, "Edit Current Reference"},
                                         {D::kAddChipLibraryUpdate, "Add Chip Library Update"},
                                         {D::kSelectorGuide, "KSX Series Selector Guide"},
                                         {0, nullptr},
                                         {W::kCommandAddNotes, "Add Notes"},
                                         {W::kCommandDeleteNotes, "Delete Notes"},
                                         {D::kResetTutorialData, "&Reset Tutorial Data"}});
  const platform::PopupMenu tools =
      Popup({{AppCommand::Options, "Customise &Tarvis"}, {AppCommand::WelcomePages, "View Welcome Pages"}});
  const platform::PopupMenu libraries =
      Popup({{AppCommand::ExploreLibraries, "Explore Library Directory"},
             {AppCommand::VCOLibraryEditor, "VCO Library Editor"},
             {AppCommand::ReferenceLibraryEditor, "Reference Library Editor"}});
  // The two pages above the separator are application commands; the four below it are the design
  // document's.
  const platform::PopupMenu links = Popup({{AppCommand::VendorPllPage, "&PLL Web Page"},
                                           {AppCommand::MakerWebSite, "&Maker's Web Site"},
                                           {0, nullptr},
                                           {D::kSupportForum, "Support Forum"},
                                           {D::kMakerSynthesizerPage, "Synthesizer Products"},
                                           {D::kProgramMakerPage, "Tarvis Home Page"},
                                           {D::kReferenceCircuitPage, "Reference Circuits"}});
  platform::PopupMenu view =
      Popup({{FrameCommand::ViewToolBar, "&Toolbar"}, {FrameCommand::ViewStatusBar, "&Status Bar"}});
  // The toolbar and status bar items are frame commands, but the message window's four are the
  // workbook document's, hence the W ids in a sub-menu of View.
  view.AddSubMenu("Message Window", Popup({{W::kCommandMessageAutoShow, "&AutoShow"},
                                           {W::kCommandMessageShow, "&Show"},
                                           {W::kCommandMessageHide, "&Hide"},
                                           {W::kCommandMessageProperties, "&Properties"}}));
  // Frame, document and application ids are mixed here too, so a new entry needs the prefix of the
  // class that handles it, not that of its neighbour.
  const platform::PopupMenu help = Popup({{FrameCommand::HelpTopics, "&Help Topics"},
                                          {D::kHelpLocatingLibraries, "Help - Locating Libraries"},
                                          {D::kHelpUsingLibraries, "Help - Using Library Files"},
                                          {D::kHelpModellingVCO, "Step-by-step guide - Modelling My VCO"},
                                          {0, nullptr},
                                          {AppCommand::Support, "Obtaining &Support"},
                                          {AppCommand::UsersForum, "Users' Forum"},
                                          {D::kChipWebPage, "visit &Chip Webpage"},
                                          {D::kVCOWebPage, "visit &VCO Webpage"},
                                          {D::kEvaluationBoards, "Evaluation Boards"},
                                          {0, nullptr},
                                          {AppCommand::RunTutorial, "&Run Tutorial"},
                                          {0, nullptr},
                                          {AppCommand::About, "&About Tarvis"}});
  // This list sets the order on the bar, not the order of building above. The access keys are F,
  // E, R, P, T, L, K, S, V and H, each used once: Links is marked on its k because Libraries has
  // the L. A further pop-up needs a letter outside these.
  return {{"&File", file},   {"&Edit", edit},         {"&Recalc", recalc},
          {"&PLL", pll},     {"&Tools", tools},       {"&Libraries", libraries},
          {"Lin&ks", links}, {"&Sheet", SheetMenu()}, {"&View", view},
          {"&Help", help}};
}
