#include "platform/ui/mdi_child.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace kalorvisto {

QMdiSubWindow* AddWorkspaceChild(QMdiArea* area, QWidget* content, std::function<void()> onActivate) {
  QMdiSubWindow* sub = area->addSubWindow(content);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  if (onActivate)
    QObject::connect(area, &QMdiArea::subWindowActivated, content,
                     [sub, onActivate = std::move(onActivate)](QMdiSubWindow* active) {
                       if (active == sub) onActivate();
                     });
  return sub;
}

}  // namespace kalorvisto
