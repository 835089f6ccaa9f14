#include "platform/ui/title_banner.h"
#include <QGridLayout>
#include <QLabel>

namespace ui {

void setHeadingFont(QWidget* label)
{
    QFont f = label->font();
    f.setPointSize(f.pointSize() + 6);
    f.setBold(true);
    label->setFont(f);
}

TitleBanner::TitleBanner(const QString& text, QWidget* parent)
    : QWidget(parent), m_title(new QLabel(text, this)), m_shadow(new QLabel(text, this))
{
    m_title->setObjectName(QStringLiteral("lblTitle"));
    m_shadow->setObjectName(QStringLiteral("lblSTitle"));
    QFont font = m_title->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.5);
    m_title->setFont(font);
    m_shadow->setFont(font);
    m_shadow->setStyleSheet(QStringLiteral("color: gray;"));
    m_title->setStyleSheet(QStringLiteral("color: navy;"));
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_shadow->setContentsMargins(2, 2, 0, 0);
    m_title->setContentsMargins(0, 0, 2, 2);
    layout->addWidget(m_shadow, 0, 0);
    layout->addWidget(m_title, 0, 0);
    m_title->raise();
}

} // namespace ui
