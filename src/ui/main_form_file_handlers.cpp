// The main window's file commands under their classic names: a new structure in the editor,
// open, save, the start structure again and the velocities reset.
#include "ui/edit_dlg.h"
#include "ui/main_form.h"

void TMainForm::New1Click() {
  // Its OK names the structure anew, and the text typed for this one would go beside that.
  session_.LeaveTypedCommentary();
  // The editor works on the live model; its OK has saved the structure and set both names.
  if (editDlg_ && editDlg_->exec() == QDialog::Accepted) session_.ShowNewStructure();
}

void TMainForm::Open1Click() {
  session_.OpenStructure();
}
void TMainForm::Save1Click() {
  session_.SaveStructure();
}
void TMainForm::Saveas1Click() {
  session_.SaveStructureAs();
}
void TMainForm::Daons1Click() {
  session_.ReloadStartStructure();
}
void TMainForm::Null00Click() {
  session_.ResetVelocities();
}
