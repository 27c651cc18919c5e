// CpennaroApp is the process's one application object. Start-up, in order:
// the look of the library, the data folder held for this program
// (app/data_folder.h), the stored colour scheme (before any window exists),
// the main frame from resource IDR_MAINFRAME shown maximised, the login, the user's last
// active account, and the account overview without a history entry.
// Afterwards it only forwards idle processing to the hosted view and handles
// "&Beenden", which closes the main window. Start-up speaks for itself only
// about the data folder: when another program holds it, the message saying
// so, and when it cannot be made, held or written into, the file-error box
// with its path and the cause; it then ends before any window opens or any
// other file is touched, and the exit code is kExitDataFolder; a restore
// that a kill cut short, undone or finished as the folder is held, is told
// (IDS_RESTORE_UNDONE, IDS_RESTORE_COMPLETED) before the window opens, and so
// is one whose note could only be kept aside (IDS_RESTORE_NOTE_KEPT), after
// which the program starts on the data as they are. The first
// user's folder that cannot be made, and a folder of the user who logs in that
// cannot be made, written into or holds no file at a data file's name
// (app/user_folder_check.h), end it with the same box and exit code, once the
// main window is closed again. Any other
// failure ends the program quietly with exit code 0 (the record store's
// file-error box may have spoken). The version switch is answered before the
// window system starts (main.cpp). GUI thread only; QApplication must exist.
#ifndef PENNARO_PROGRAM_PENNARO_APP_H_
#define PENNARO_PROGRAM_PENNARO_APP_H_

#include <memory>

#include "app/data_folder.h"
#include "app/users.h"
#include "wnd/command.h"

namespace program {

class CMainFrame;

// The login until its dialog is built: it cannot ask, so it ends the start-up
// whenever a user must type a password (users without password log in
// without a dialog).
class NoLoginDialog : public app::ILoginDialog {
 public:
  bool Run(int32_t preselected_user, int32_t* chosen_user) override;
};

class CpennaroApp : public wnd::CommandTarget {
 public:
  // The exit code of a start-up that could not have the data folder.
  static constexpr int kExitDataFolder = 1;

  explicit CpennaroApp(app::ILoginDialog* login = nullptr);
  ~CpennaroApp() override;

  // True when the message loop is to run; false ends the program at once.
  bool InitInstance();
  // The idle step: the hosted view's controls and the tool bar follow their
  // update handlers.
  void OnIdle();
  // The exit code: the loop's, or the start-up's when it ended the program;
  // nothing else is saved here.
  int ExitInstance();
  // The message loop until the main window goes, then ExitInstance; call it
  // after a successful InitInstance.
  int RunLoop();
  // InitInstance, the loop and ExitInstance.
  int Run();

  CMainFrame* main_frame() const { return frame_.get(); }

  bool OnCommand(uint32_t id, int code) override;
  bool OnUpdateCommand(wnd::CmdUI& ui) override;

 private:
  void EndFrame();

  app::ILoginDialog* login_;
  NoLoginDialog no_login_;
  app::DataFolderHold data_folder_;
  std::unique_ptr<CMainFrame> frame_;
  int idle_handle_ = 0;
  int exit_code_ = 0;
};

}  // namespace program

#endif  // PENNARO_PROGRAM_PENNARO_APP_H_
