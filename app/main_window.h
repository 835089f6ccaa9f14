#pragma once
#include "platform/ui/form.h"
#include <QHash>
#include <QStringList>
#include <array>

class QAction;
class QDockWidget;
class QLabel;
class QMainWindow;
class QStyle;
class QMdiArea;
class QMenu;
class QMenuBar;
class QStatusBar;
class QTimer;
class QToolBar;

namespace app {

// The program's main window: a multiple-document area with the menu bar, the toolbar, the
// docked patient list's place and the status bar. Every menu item and toolbar button runs its
// command through the command table (app/commands.h) by the item's control name, so the
// window knows no other window; the site's menus are switched once at load, the user's rights
// at every activation.
class frmMain : public ui::Form {
    Q_OBJECT
public:
    frmMain();

    // A menu item or submenu by its control name ("mnuReports", "mnuAgingDetailed_3"); null
    // for a name the menu tree does not have.
    QAction* menuItem(const QString& name) const;
    // Every control name of the menu tree, in menu order (separators included).
    const QStringList& menuItemNames() const { return m_itemOrder; }
    // The toolbar's button at `position` (1 to 18; 4 and 9 are separators); null outside.
    QAction* toolbarButton(int position) const;
    // A drop-down item of a toolbar button by its key ("PatientProfileSelect").
    QAction* toolbarMenuItem(const QString& key) const;
    // The command a toolbar key runs: its menu item's name, or the key itself for the four
    // commands that are toolbar buttons only.
    static QString toolbarCommand(const QString& key);
    // Whether the site rules show the item or button: the state at load, whatever a parent
    // menu does (a QAction in a hidden menu is still "visible" to Qt).
    bool isShown(const QString& menuItemName) const;

    QString statusText(int panel) const; // panels 1 to 3

    QMdiArea* mdiArea() const { return m_mdi; }
    // The place of the docked patient list, filled by the patient-list window.
    QDockWidget* patientListDock() const { return m_dock; }

    // The site rules: items and buttons shown or hidden by the site code, as at load.
    void ApplySiteRules(const QString& siteCode);

    // Runs a menu command or a toolbar key the way a click does: an error ends the command
    // with its message.
    void runCommand(const QString& name);

protected:
    void formLoad() override;
    void formActivate() override;
    void formUnload() override;
    // The end of the program asks first for every window holding unsaved typing.
    void formQueryUnload(bool& cancel, ui::UnloadMode mode) override;
    // Escape on the main window does nothing: it has no Cancel, and ending the program is Exit's.
    void keyPressEvent(QKeyEvent* e) override;

private:
    QMenu* addMenu(QMenu* parent, const QString& name, const QString& caption, bool shown = true);
    QAction* addItem(QMenu* parent, const QString& name, const QString& caption, bool shown = true,
                     bool command = true);
    void addSeparator(QMenu* parent, const QString& name = {});
    void buildMenus();
    void buildToolbar();
    void buildStatusBar();
    void refreshClock();
    void fillWindowMenu();
    void setShown(const QString& name, bool shown);
    void setButtonShown(int position, bool shown);

    QMainWindow* m_frame;
    QStyle* m_menuStyle = nullptr; // the menus' style: greyed items reachable by the keyboard
    QMenuBar* m_menuBar;
    QToolBar* Toolbar1;
    QStatusBar* sbStatusBar;
    std::array<QLabel*, 3> m_panels{};
    QMdiArea* m_mdi;
    QDockWidget* m_dock;
    QTimer* m_clock;
    QMenu* m_windowMenu = nullptr;
    QHash<QString, QAction*> m_items; // by upper-cased control name
    QStringList m_itemOrder;
    QList<QAction*> m_topLevel; // the menu bar's menus in their order, shown or not
    std::array<QAction*, 19> m_buttons{};
    QHash<QString, QAction*> m_dropDownItems;
};

// Shows the program's main window modelessly (start-up's last step) and returns it.
QWidget* showMainWindow();

} // namespace app
