/*
 * Describes the receiver configuration file for each chip: its extension, dialog filter, banner,
 * titles and the ordered list of saved controls. makeType appends the common items and inserts the
 * HR658-only items at fixed places, so the two chips' item lists differ in length and order.
 * fileType builds each description once and hands out a reference to it. For HR651 files a
 * fileEntries callback supplies the VDI and filter-type lists for the revision stored in the file,
 * because those lists change with the revision.
 */
#include "receiverfile.h"

#include "frequencyblock.h"
#include "receiverwords.h"

#include <QStringList>
#include <optional>

namespace krv::receiver {

namespace {

// The boxes that hold fewer characters than a box's default.
constexpr int WakeUpDigitLength = 1;
// The synchron pattern box TB_SP holds two hex digits instead of the default width.
constexpr int PatternByteLength = 2;

ConfigFileType makeType(Chip chip) {
    using I = ConfigItem;
    const bool hr658 = chip == Chip::HR658;
    // The lists stored by index hold as many entries at every crystal.
    const int basebandCount = int(basebandEntries(chip, 1.0f).size());
    const int clockOutputCount = int(clockOutputEntries(1.0f).size());
    ConfigFileType type;
    type.extension = hr658 ? QStringLiteral("rc2") : QStringLiteral("rc");
    type.filter = hr658 ? QStringLiteral("HR658 Receiver Configuration files (*.rc2)")
                        : QStringLiteral("Receiver Configuration files (*.rc)");
    type.filter += QStringLiteral(";;All files (*.*)");
    type.banner = hr658 ? QStringLiteral("# KRV HR658 configuration file. Version 2.2.2")
                        : QStringLiteral("# KRV Receiver configuration file. Version 2.0.0");
    type.openTitle = QStringLiteral("Load Receiver Configuration File");
    type.saveTitle = hr658 ? QStringLiteral("Save HR658 Configuration File")
                           : QStringLiteral("Save HR651 Configuration File");
    QList<ConfigItem>& items = type.items;
    // The full int range is allowed, so no timeout value read from a file is out of range.
    items += {
        I::number("Pref_RxLinkTimeout", std::numeric_limits<int>::min(),
                  std::numeric_limits<int>::max()),
        I::option("StdCrystal"),
        I::option("NonStdCrystal"),
        I::numberBox("Crystalfreq"),
        I::option("Band315"),
        I::option("Band433"),
        I::option("Band868"),
        I::option("Band915"),
        I::checkBox("ent"),
        I::checkBox("enb"),
        I::checkBox("enx"),
        I::text("Cxtal"),
        I::listIndex("BasebandBW", basebandCount),
        I::checkBox("disclk"),
        I::numberBox("FreqCenter"),
        I::checkBox("enrec"),
        // "Always" and "DQD and DRSSI" give the same field; a revision's list offers one of them.
        I::listReading("VDI", {{"Always", "DQD and DRSSI"}, {"DQD and DRSSI", "Always"}}),
        I::text("LNAgain"),
        I::text("DRSSI"),
        I::numberBox("WKUPM"),
        I::numberBox("WKUPR"),
    };
    // Only the HR658 file has WKUPD, placed straight after WKUPR with a one-character box.
    if (hr658)
        items << I::numberBox("WKUPD", WakeUpDigitLength);
    items += {
        I::numberBox("DUTY_USEM"),
        I::numberBox("DUTY"),
    };
    // The extended low duty-cycle and sleep-clock boxes exist only on the HR658 panel, so only its
    // file lists them.
    if (hr658)
        items += {
            I::checkBox("enlowdc"),
            I::checkBox("CB32kHz"),
        };
    items += {
        I::listIndex("CLKout", clockOutputCount),
        I::numberBox("LBD"),
        I::text("AFCauto"),
        I::text("AFCres"),
        I::checkBox("afcst"),
        I::checkBox("afcfi"),
        I::checkBox("afcoen"),
        I::checkBox("afcen"),
        I::numberBox("DATARATEDIV"),
        I::checkBox("dataratepresc"),
        I::listOr("ClkRecMode", "Slow"),
        I::text("FILTTYPE"),
    };
    if (hr658)
        items += {
            I::numberBox("StatefiltNr"),
            I::checkBox("cb_ewi"),
        };
    // The scroll bar limit is 63 on HR658 and 15 otherwise, the same values receiverTraits gives
    // itLevelMaximum.
    items += {
        I::checkBox("DFILTbit5"), I::scrollBar("ITLEVEL", hr658 ? 63 : 15),
        I::text("FIFOstrt"),      I::checkBox("ffillen"),
        I::checkBox("fmodeen"),   I::voltage(),
    };
    if (hr658)
        items += {
            I::checkBox("CB_exlp"),
            I::checkBox("CB_exr"),
            I::checkBox("CB_dcal"),
            I::option("OB_512bit"),
            I::option("OB_128bit"),
            I::listOr("CB_PLLBW", "120 kHz"),
            I::hexBox("TB_SP", PatternByteLength),
        };
    // Revision is the last item on both chips, which is why fileEntries must read it from the
    // values already taken from the file.
    items << I::text("Revision");
    if (!hr658)
        // These lists follow the file's own revision, which comes after them.
        type.fileEntries = [](const QString& name,
                              const ConfigValues& values) -> std::optional<QStringList> {
            const std::optional<int> rev = revisionFlag(values.text(QStringLiteral("Revision")));
            // A revision text that revisionFlag cannot read yields no list for either name.
            if (!rev)
                return std::nullopt;
            if (name == QStringLiteral("VDI"))
                return vdiEntries(*rev);
            if (name == QStringLiteral("FILTTYPE"))
                return filterTypeEntries(Chip::HR651, *rev);
            // Any other item gets no file-specific list.
            return std::nullopt;
        };
    return type;
}

} // namespace

// Each function-local static is built on first call with C++ thread-safe initialization, and the
// returned reference stays valid for the rest of the program.
const ConfigFileType& fileType(Chip chip) {
    static const ConfigFileType hr651 = makeType(Chip::HR651);
    static const ConfigFileType hr658 = makeType(Chip::HR658);
    // Any chip other than HR658 gets the HR651 description.
    return chip == Chip::HR658 ? hr658 : hr651;
}

} // namespace krv::receiver
