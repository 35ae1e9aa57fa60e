#include "common/closingwindow.h"
#include "common/dialogs.h"
#include "dialogshown.h"
#include "waitlimit.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <memory>

using namespace krv;

// Named: the test class's lambdas hold these, and a type of no namespace's name in them would
// give the class a part of internal linkage.
namespace dialogstest {

// A shown window with a box in it that asks for the dialogs.
struct AskingWindow {
    AskingWindow() {
        auto* layout = new QVBoxLayout(window);
        layout->addWidget(box);
        window->show();
    }
    ~AskingWindow() { delete window.data(); }
    QPointer<QWidget> window = new QWidget;
    QPointer<QLineEdit> box = new QLineEdit(window);
};

enum class WindowEnd { Hidden, DeletedLater, Deleted };

} // namespace dialogstest

using namespace dialogstest;

Q_DECLARE_METATYPE(dialogstest::WindowEnd)

class TestDialogs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void saveAddsTheDefaultSuffixToABareName_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("saved");
        QTest::newRow("bare name") << "/w/Setup_HT531"
                                   << "h"
                                   << "/w/Setup_HT531.h";
        QTest::newRow("own extension kept") << "/w/image.txt"
                                            << "asc"
                                            << "/w/image.txt";
        QTest::newRow("dot in the folder only") << "/w.d/image"
                                                << "asc"
                                                << "/w.d/image.asc";
        QTest::newRow("no suffix asked") << "/w/script"
                                         << ""
                                         << "/w/script";
        QTest::newRow("cancelled") << ""
                                   << "h"
                                   << "";
    }
    void saveAddsTheDefaultSuffixToABareName() {
        QFETCH(QString, chosen);
        QFETCH(QString, suffix);
        QFETCH(QString, saved);
        auto& dialogs = RecordingDialogs::install();
        if (!chosen.isEmpty())
            dialogs.files << chosen;
        Dialogs::FileRequest request;
        request.defaultSuffix = suffix;
        QCOMPARE(Dialogs::saveFile(request), saved);
    }

    // A window closed by a program while its dialog runs ends the dialog first: the dialog reads
    // as cancelled, and a window deleted later still stands when the call returns, so the code
    // that asked goes on with its own window; it goes once that code is done.
    void closingTheWindowEndsItsDialog_data() {
        QTest::addColumn<WindowEnd>("end");
        QTest::newRow("hidden") << WindowEnd::Hidden;
        QTest::newRow("deleted later") << WindowEnd::DeletedLater;
        QTest::newRow("deleted") << WindowEnd::Deleted;
    }
    void closingTheWindowEndsItsDialog() {
        QFETCH(WindowEnd, end);
        Dialogs::install(std::make_unique<QtDialogs>());
        const auto asks = {
            std::function([](QWidget* parent) {
                return Dialogs::openFile({QStringLiteral("Load"),
                                          QStringLiteral("*.txt"),
                                          {},
                                          QStringLiteral("*.txt")},
                                         parent) == QString();
            }),
            std::function([](QWidget* parent) {
                return Dialogs::saveFile({QStringLiteral("Save"),
                                          QStringLiteral("*.txt"),
                                          {},
                                          QStringLiteral("*.txt"),
                                          QStringLiteral("txt")},
                                         parent) == QString();
            }),
            std::function([](QWidget* parent) {
                return Dialogs::message(QStringLiteral("Replace?"), QStringLiteral("t"),
                                        Dialogs::Icon::Question, Dialogs::Buttons::YesNo,
                                        parent) == Dialogs::Answer::No;
            }),
            std::function([](QWidget* parent) {
                return Dialogs::message(QStringLiteral("Go on?"), QStringLiteral("t"),
                                        Dialogs::Icon::Question, Dialogs::Buttons::OkCancel,
                                        parent) == Dialogs::Answer::Cancel;
            }),
        };
        for (const auto& ask : asks) {
            AskingWindow w;
            test::OnDialogShown closer([&] {
                if (end == WindowEnd::Hidden)
                    w.window->hide();
                else if (end == WindowEnd::DeletedLater)
                    w.window->deleteLater();
                else
                    delete w.window.data();
            });
            QVERIFY(ask(w.box));
            QCOMPARE(closer.shown.size(), 1);
            QCOMPARE(closer.leftOpen, 0);
            QCOMPARE(w.window.isNull(), end == WindowEnd::Deleted);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCOMPARE(w.window.isNull(), end != WindowEnd::Hidden);
        }
    }

    // A window being closed asks nothing: its closing is quiet.
    void aClosingWindowAsksNothing() {
        Dialogs::install(std::make_unique<QtDialogs>());
        AskingWindow w;
        markClosing(w.window);
        test::OnDialogShown watcher([] {});
        QCOMPARE(Dialogs::openFile({}, w.box), QString());
        QCOMPARE(Dialogs::message(QStringLiteral("Sure?"), QStringLiteral("t"),
                                  Dialogs::Icon::Question, Dialogs::Buttons::YesNo, w.box),
                 Dialogs::Answer::No);
        QCOMPARE(watcher.shown.size(), 0);
    }

    // A dialog asked for by no window, or by the main window as a whole, belongs to the part of
    // it the user works in: closing that part ends the dialog, closing another part does not.
    void aDialogWithoutItsWindowBelongsToTheFocus() {
        Dialogs::install(std::make_unique<QtDialogs>());
        AskingWindow w;
        auto* other = new QLineEdit(w.window);
        w.window->layout()->addWidget(other);
        const auto focusTheBox = [&] {
            w.box->show();
            w.window->activateWindow();
            w.box->setFocus();
            return QTest::qWaitForWindowActive(w.window, krv::test::waitLimitMs()) &&
                   w.box->hasFocus();
        };
        for (QWidget* parent : {static_cast<QWidget*>(nullptr), w.window.data()}) {
            QVERIFY(focusTheBox());
            test::OnDialogShown hidingAnother([&] { other->hide(); });
            Dialogs::message(QStringLiteral("A"), QStringLiteral("t"), Dialogs::Icon::None,
                             Dialogs::Buttons::OkCancel, parent);
            QCOMPARE(hidingAnother.leftOpen, 1);
        }
        for (QWidget* parent : {static_cast<QWidget*>(nullptr), w.window.data()}) {
            QVERIFY(focusTheBox());
            test::OnDialogShown hidingIt([&] { w.box->hide(); });
            QCOMPARE(Dialogs::message(QStringLiteral("B"), QStringLiteral("t"), Dialogs::Icon::None,
                                      Dialogs::Buttons::OkCancel, parent),
                     Dialogs::Answer::Cancel);
            QCOMPARE(hidingIt.leftOpen, 0);
        }
    }
};

QTEST_MAIN(TestDialogs)
#include "test_dialogs.moc"
