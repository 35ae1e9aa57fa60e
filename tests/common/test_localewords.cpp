// The words the board receives and the bytes a file holds for the same clicks, whatever the
// desktop's locale: run under C and again under each comma locale, with the same expectations.

#include "app/ismmain.h"
#include "panels/transceiver/transceiverpanel.h"
#include "testsupport.h"

#include <QApplication>
#include <QFile>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace krv;

namespace {

void leave(QLineEdit* box, const QString& text) {
    box->setText(text);
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(box, &out);
}

} // namespace

class TestLocaleWords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The supply of the settings (2.5 V) at connect, after the scan's and the connect's banners.
    void connectSendsTheSupplyOfTheSettings() {
        test::Rig rig;
        QVERIFY(rig.connectBoard());
        QCOMPARE(rig.board().receivedLines(), (QStringList{"i", "i", "Z3", "V83", "X1"}));
    }

    void typedFrequencyGivesItsWord() {
        test::Rig rig;
        QVERIFY(rig.connectBoard());
        auto* panel = rig.main().form<YambleV3>(QStringLiteral("YambleV3"));
        QVERIFY(panel);
        panel->Band868->setChecked(true);
        leave(panel->FreqCenter, QStringLiteral("868.3"));
        QCOMPARE(panel->FreqCenter->text(), QStringLiteral("868.3"));
        QCOMPARE(panel->Freqw->text(), QStringLiteral("A67C"));
        rig.board().clearReceived();
        panel->Update_Click();
        QVERIFY(rig.board().receivedLines().contains(QStringLiteral("S2A67C")));

        // Saved and read back, the file holds the point and gives the same word.
        const QString path = rig.folder() + QStringLiteral("/frequency.trc");
        rig.dialogs().files << path;
        panel->ConfSave_Click();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("\"868.3\""));
        leave(panel->FreqCenter, QStringLiteral("915"));
        rig.dialogs().files << path;
        panel->ConfLoad_Click();
        QCOMPARE(panel->FreqCenter->text(), QStringLiteral("868.3"));
        QCOMPARE(panel->Freqw->text(), QStringLiteral("A67C"));
        QVERIFY(rig.messageTexts().isEmpty());
    }

    // 3.3 V typed into each kind of supply box: Enter in a panel's or the console's box, the
    // button of the supply window.
    void typedSupplyIsSent_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("line");
        QTest::newRow("panel") << "YambleV3"
                               << "PowerSupply"
                               << ""
                               << "VA1";
        QTest::newRow("supply window") << "frm_PowerSupply"
                                       << "Voltage"
                                       << "PB_Voltage"
                                       << "VA1";
        QTest::newRow("console") << "SPI"
                                 << "Voltage"
                                 << ""
                                 << "VA1";
    }
    void typedSupplyIsSent() {
        QFETCH(QString, window);
        QFETCH(QString, box);
        QFETCH(QString, button);
        QFETCH(QString, line);
        test::Rig rig;
        QVERIFY(rig.connectBoard());
        QWidget* form = rig.main().form(window);
        QVERIFY(form);
        auto* entry = form->findChild<QLineEdit*>(box);
        QVERIFY(entry);
        rig.board().clearReceived();
        entry->setText(QStringLiteral("3.3"));
        if (button.isEmpty())
            QTest::keyClick(entry, Qt::Key_Return);
        else
            form->findChild<QPushButton*>(button)->click();
        QCOMPARE(rig.board().receivedLines(), QStringList{line});
        QCOMPARE(entry->text(), QStringLiteral("3.3"));
    }
};

QTEST_MAIN(TestLocaleWords)
#include "test_localewords.moc"
