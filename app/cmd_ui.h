#pragma once
#include <QAction>

namespace vesk {

// What an update handler may do to a menu item: enable it or check it.
class CCmdUI {
public:
    explicit CCmdUI(QAction* action) : m_action(action) {}
    void Enable(bool on) { m_action->setEnabled(on); }
    void SetCheck(bool on)
    {
        m_action->setCheckable(true);
        m_action->setChecked(on);
    }

private:
    QAction* m_action;
};

} // namespace vesk
