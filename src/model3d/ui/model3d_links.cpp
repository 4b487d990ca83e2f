/*
 * Fills the shared link table with closures that open and close the 3D model's input windows, so a
 * caller reaches them through Links() alone. The workspace is looked up at each call, not at
 * registration.
 */
#include "model3d/ui/model3d_links.h"

#include "model3d/ui/category_wizard.h"
#include "model3d/ui/geometry3d_form.h"
#include "model3d/ui/material_category_dialog.h"
#include "platform/ui/mdi_child.h"
#include "platform/ui/window_links.h"

namespace kalorvisto {

namespace {
QMdiArea* Workspace() { return Links().workspace ? Links().workspace() : nullptr; }
}  // namespace

void RegisterModel3DWindowLinks() {
  WindowLinks& links = Links();
  links.openModel3DForm = [] { OpenGeometry3DForm(Workspace()); };
  links.openNodeCategoryDialog = [](uint32_t node) { OpenMaterialCategoryDialog(Workspace(), node); };
  links.closeNodeCategoryDialog = [] {
    // The QPointer turns null once the dialog is destroyed, so this does nothing then.
    if (KalorvistoMateriaalCategorie) CloseWorkspaceChild(KalorvistoMateriaalCategorie);
  };
  RegisterCategoryWizardLinks();
}

}  // namespace kalorvisto
