#include "program/pennaro_app.h"

#include <QApplication>
#include <QMainWindow>

#include "app/current_account.h"
#include "app/data_folder.h"
#include "app/user_global_daten.h"
#include "boxes/file_dialogs.h"
#include "boxes/layer_messages.h"
#include "boxes/message_box.h"
#include "controls/print_doc.h"
#include "frame/main_child_frame.h"
#include "wnd/idle.h"
#include "program/color_sets.h"
#include "program/kept_note_text.h"
#include "program/main_frame.h"
#include "program/window_placement.h"
#include "res/ids/commands.h"
#include "res/ids/menus.h"
#include "res/ids/strings.h"
#include "store/file_error_box.h"
#include "store/paths.h"
#include "text/lang_string.h"
#include "ui/color_table.h"
#include "wnd/win.h"

namespace program {

namespace {


// Print layouts saved as PDF ask for the file in the program's file-save dialog.
bool ChoosePdfFile(const std::string& filter, const std::string& extension, const std::string& proposal,
                   std::string* path) {
  std::string file_name = proposal;
  return FileSaveDialog(filter, "", extension, &file_name, path);
}

// A restore cut short that the hold undid or finished is told, and so is one
// whose note it could only keep aside, with what the note tells and where it
// lies now.
void TellRecovery(const app::DataFolderHold& hold) {
  switch (hold.restore_recovery()) {
    case store::RestoreRecovery::kUndone: ShowMessage(IDS_RESTORE_UNDONE, wnd::MB_ICONEXCLAMATION); break;
    case store::RestoreRecovery::kCompleted: ShowMessage(IDS_RESTORE_COMPLETED, wnd::MB_ICONINFORMATION); break;
    case store::RestoreRecovery::kKeptAside:
      ShowMessageText(KeptNoteText(hold.kept_note()), wnd::MB_ICONEXCLAMATION);
      break;
    case store::RestoreRecovery::kNone:
    case store::RestoreRecovery::kFailed: break;
  }
}

// The data folder (made at the first start, an installer's job on Windows),
// held by this program alone. A second program on it says so; a folder that
// cannot be made, held or written into shows the file-error box with the path
// and the cause. Either way the program ends before it reads or writes any
// other file.
bool OpenDataFolder(app::DataFolderHold* hold) {
  platform::FileError error;
  switch (hold->Open(store::GetDataFilePath(""), &error)) {
    case app::DataFolderHold::Result::kHeld:
      TellRecovery(*hold);
      return true;
    case app::DataFolderHold::Result::kInUse: ShowMessage(IDS_DATA_FOLDER_IN_USE, wnd::MB_ICONHAND); break;
    case app::DataFolderHold::Result::kFailed: store::FileExceptionBox(error.path, error); break;
  }
  return false;
}

}  // namespace

bool NoLoginDialog::Run(int32_t, int32_t*) { return false; }

CpennaroApp::CpennaroApp(app::ILoginDialog* login) : login_(login ? login : &no_login_) {
  wnd::SetAppCommandTarget(this);
}

CpennaroApp::~CpennaroApp() {
  if (idle_handle_) wnd::RemoveIdleHandler(idle_handle_);
  frame_.reset();
  if (wnd::AppCommandTarget() == this) wnd::SetAppCommandTarget(nullptr);
}

bool CpennaroApp::InitInstance() {
  store::UiStyleLevel(2);
  ClassicFrameFlag = 0;
  ViewLeftEdgeFlag = 1;
  boxes::InstallLayerMessages();
  controls::CPrintDoc::SetDefaultFileChooser(ChoosePdfFile);
  if (!OpenDataFolder(&data_folder_)) {
    exit_code_ = kExitDataFolder;
    return false;
  }

  ApplyColorSet();

  frame_ = std::make_unique<CMainFrame>();
  if (!frame_->LoadFrame(IDR_MAINFRAME)) {
    frame_.reset();
    return false;
  }
  QMainWindow* w = frame_->main_window();
  QObject::connect(w, &QObject::destroyed, qApp, [] { QCoreApplication::quit(); });
  ShowAtStoredPlacement(w);
  w->repaint();
  boxes::MainWindowReady();

  platform::FileError folder_error;
  if (!app::SelectUserAtStartup(*login_, &folder_error)) {
    EndFrame();
    // The first user's folder is part of the data folder: the same box, the
    // same exit code.
    if (folder_error.cause != platform::kFileNone) {
      store::FileExceptionBox(folder_error.path, folder_error);
      exit_code_ = kExitDataFolder;
    }
    return false;
  }
  app::SetCurrentAccount(app::GetActiveAccount());
  frame_->ShowView(view::kAccountOverview, -1, 1);
  idle_handle_ = wnd::AddIdleHandler([this] { OnIdle(); });
  return true;
}

void CpennaroApp::OnIdle() {
  if (!frame_ || !frame_->HasWindow()) return;
  if (frame::CMainChildFrame* child = frame_->child_frame(); child && child->HasWindow()) child->IdleUpdate();
  frame_->OnIdleUpdateCmdUI();
}

int CpennaroApp::ExitInstance() { return exit_code_; }

int CpennaroApp::RunLoop() {
  exit_code_ = QApplication::exec();
  return ExitInstance();
}

int CpennaroApp::Run() { return InitInstance() ? RunLoop() : ExitInstance(); }

void CpennaroApp::EndFrame() {
  if (!frame_) return;
  if (QMainWindow* w = frame_->main_window()) QObject::disconnect(w, &QObject::destroyed, qApp, nullptr);
  frame_->Close();
  frame_.reset();
}

bool CpennaroApp::OnCommand(uint32_t id, int) {
  if (id != ID_APP_EXIT) return false;
  if (frame_) frame_->Close();
  return true;
}

bool CpennaroApp::OnUpdateCommand(wnd::CmdUI& ui) {
  if (ui.id() != ID_APP_EXIT) return false;
  ui.Enable(true);
  return true;
}

}  // namespace program
