#pragma once
#include <QString>
#include <QWidget>

class QLabel;

namespace ui {

// The font of a window's heading label: bold, six points above the window's own.
void setHeadingFont(QWidget* label);

// A window's banner: its title as a label (`lblTitle`) drawn over a shadow label of the same
// text (`lblSTitle`), offset by two pixels down and to the right.
class TitleBanner : public QWidget {
public:
    TitleBanner(const QString& text, QWidget* parent);
    QLabel* title() const { return m_title; }
    QLabel* shadow() const { return m_shadow; }

private:
    QLabel* m_title;
    QLabel* m_shadow;
};

} // namespace ui
