#include "common/dialogs.h"
#include "common/modalrun.h"
#include "dialogshown.h"

#include <QTest>
#include <memory>

using namespace krv;

// The program ending without a question (a termination signal): the real dialog running then
// ends unanswered though no window holds it, and none is shown after it. The end lasts for the
// process, so this is a test of its own.
class EndingDialogsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyDialogEndsAndNoneFollows();
};

void EndingDialogsTest::everyDialogEndsAndNoneFollows() {
    Dialogs::install(std::make_unique<QtDialogs>());
    test::OnDialogShown ending([] { endAllDialogs(); });
    QCOMPARE(Dialogs::message(QStringLiteral("Save the changes?"), QStringLiteral("t"),
                              Dialogs::Icon::Question, Dialogs::Buttons::YesNo),
             Dialogs::Answer::No);
    QCOMPARE(Dialogs::openFile({QStringLiteral("Open"), {}, {}, {}}), QString());
    QCOMPARE(ending.shown, QStringList{QStringLiteral("t")});
    QCOMPARE(ending.leftOpen, 0);
}

QTEST_MAIN(EndingDialogsTest)
#include "test_endingdialogs.moc"
