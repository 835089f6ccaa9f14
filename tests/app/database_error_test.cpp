/*
 * Checks how a database failure reaches the user and the log. One test reports an error and then
 * reads back the scripted message box and the log file; the other hands pairs of sentence and
 * server text straight to the function that builds the box text, with neither desktop nor log set
 * up.
 */
#include "app/database_error.h"
#include "platform/db/error.h"
#include "platform/db/log.h"
#include "platform/ui/scripted.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(DatabaseError, TheBoxSaysWhatFailedWithTheServersTextAsDetailAndTheLogGetsBoth)
{
    QTemporaryDir dir;
    const QString path = db::installLogFile(dir.path());
    ui::ScriptedDesktop desktop;
    app::reportDatabaseError(QStringLiteral("The charges could not be saved."),
                             db::Error(QStringLiteral("attempt to write a readonly database"), 8), {}, u"ledger");
    ASSERT_EQ(desktop.boxes.shown.size(), 1u);
    const ui::MessageBoxRequest& box = desktop.boxes.last();
    EXPECT_EQ(box.text, QStringLiteral("The charges could not be saved.\n\nattempt to write a readonly database"));
    EXPECT_EQ(box.icon, ui::Icon::Critical);
    EXPECT_EQ(box.title, QString::fromLatin1(ui::programTitle));
    // The log is uninstalled before the file is opened, so that what is read back is the finished
    // log.
    db::uninstallLogFile();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(f.readAll())
                    .contains(QStringLiteral(
                        "talmeron.ledger: The charges could not be saved. -- attempt to write a readonly database")));
}

TEST(DatabaseError, ASentenceAloneWhenTheServerSaysNothingMore)
{
    // A null server text, one of blanks only and one equal to the sentence add nothing; other text
    // follows after a blank line.
    struct Case {
        QString sentence, server, box;
    } cases[] = {
        {QStringLiteral("The note could not be saved."), QString(), QStringLiteral("The note could not be saved.")},
        {QStringLiteral("The note could not be saved."), QStringLiteral("  "), QStringLiteral("The note could not be saved.")},
        {QStringLiteral("Timeout expired"), QStringLiteral("Timeout expired"), QStringLiteral("Timeout expired")},
        {QStringLiteral("There was an error in saving the data!"), QStringLiteral("UNIQUE constraint failed"),
         QStringLiteral("There was an error in saving the data!\n\nUNIQUE constraint failed")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app::databaseErrorMessage(c.sentence, db::Error(c.server)), c.box) << c.box.toStdString();
    // A plain standard exception gives its what() text.
    EXPECT_EQ(app::errorText(std::runtime_error("plain")), QStringLiteral("plain"));
}

} // namespace
