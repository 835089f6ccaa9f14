#include "dataaccess/value_forms.h"
#include "app/modcompany.h"
#include "platform/db/quote.h"

namespace dataaccess::forms {

QString cleaned(const QString& text)
{
    return ModCompany::CleanUpper(text);
}

QString trimmed(const QString& text)
{
    return text.trimmed();
}

QString numberText(qint16 n)
{
    return QString::number(n);
}

QString dateText(const db::Value& value)
{
    return value.toDate().toString(QStringLiteral("MM/dd/yyyy"));
}

QString dateTimeText(const db::Value& value)
{
    if (value.isNull() || value.isEmpty())
        return QString();
    return value.toDate().toString(QStringLiteral("MM/dd/yyyy HH:mm:ss"));
}

QString q(const QString& formed)
{
    return QLatin1Char('\'') + db::escape(formed) + QLatin1Char('\'');
}

} // namespace dataaccess::forms
