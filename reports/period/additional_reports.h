#pragma once
#include "platform/ui/form.h"
#include <QString>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;

namespace period {

// One item of the second report menu: the command it runs (each dialog is opened, titled and
// adjusted by the folder that owns it, registered under this name) and whether the menu closes
// once that dialog has closed. An empty command does nothing.
struct AdditionalReportItem {
    const char* name;
    const char* command;
    bool closesMenu;
};

// The items in menu order.
const std::vector<AdditionalReportItem>& additionalReportItems();

// The second report menu: a small modeless window whose only content is a menu bar of three
// menus, each captioned "Reports", so that the clerk can run its reports one after another
// beside the main window.
class frmAdditionalReports : public ui::Form {
    Q_OBJECT
public:
    frmAdditionalReports();

    QAction* item(const QString& name) const;
    // Whether the site shows the item or menu: hidden itself or under a hidden menu.
    bool isShown(const QString& name) const;

    // Runs one item as its click does.
    void runItem(const QString& name);

protected:
    void formLoad() override;

private:
    QMenu* addMenu(QMenu* parent, const char* name, const char* caption);
    QAction* addItem(QMenu* parent, const char* name, const char* caption);
    void setShown(const char* name, bool shown);

    QMenuBar* m_menuBar = nullptr;
    std::vector<QAction*> m_actions;
};

// Opens the second menu modeless, or brings the open one forward.
void OpenAdditionalReports();

} // namespace period
