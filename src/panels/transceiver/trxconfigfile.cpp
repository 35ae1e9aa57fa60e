/*
 * Describes the transceiver configuration file for each chip: its extension, dialog filter, banner
 * line, dialog titles and the ordered list of items, each naming a panel widget and how its value
 * is stored. makeType builds one description, and fileType hands out one shared instance per chip,
 * built on first use.
 */
#include "trxconfigfile.h"

#include "panels/common/outputpower.h"
#include "trxfrequency.h"

namespace krv::trx {

namespace {

// The pattern byte box holds two characters.
constexpr int PatternByteLength = 2;

// The HC916 description inserts its PLL widgets after the output power item and its pattern byte
// before the voltage item, which comes last for both chips. HC916 files use the lrc extension and
// HC913 files use trc.
ConfigFileType makeType(Chip chip) {
    using I = ConfigItem;
    // The lists stored by index hold as many entries at every crystal.
    const int basebandEntries = int(basebandBandwidthEntries(1.0f).size());
    const int deviationEntries = int(trx::deviationEntries(1.0f).size());
    const int clockOutputEntries = int(trx::clockOutputEntries(1.0f).size());
    const bool hc916 = chip == Chip::HC916;
    ConfigFileType type;
    type.extension = hc916 ? QStringLiteral("lrc") : QStringLiteral("trc");
    type.filter = hc916 ? QStringLiteral("'C916 Transceiver Configuration files (*.lrc)")
                        : QStringLiteral("Transceiver Configuration files (*.trc)");
    type.filter += QStringLiteral(";;All files (*.*)");
    type.banner = hc916
                      ? QStringLiteral("# KRV HC916 Transceiver configuration file. Version 2.0.0")
                      : QStringLiteral("# KRV Transceiver configuration file. Version 2.0.0");
    type.openTitle = QStringLiteral("Load Transceiver Configuration File");
    type.saveTitle = QStringLiteral("Save Transceiver Configuration File");
    type.items = {
        I::option("StdCrystal"),
        I::option("NonStdCrystal"),
        I::numberBox("Crystalfreq"),
        I::option("Band315"),
        I::option("Band433"),
        I::option("Band868"),
        I::option("Band915"),
        I::checkBox("EnTXLatch"),
        I::checkBox("EnRxFIFO"),
        I::text("Cxtal"),
        I::checkBox("chb_er"),
        I::checkBox("chb_ebb"),
        I::checkBox("chb_et"),
        I::checkBox("chb_es"),
        I::checkBox("chb_ex"),
        I::checkBox("chb_ew"),
        I::checkBox("chb_eb"),
        I::checkBox("chb_dc"),
        I::numberBox("FreqCenter"),
        I::option("Pin8IsInt"),
        I::option("Pin8IsVDI"),
        I::text("VDI"),
        I::text("LNAgain"),
        I::text("DRSSI"),
        I::listIndex("BasebandBW", basebandEntries),
        I::listOr("ModPol", "fo - df"),
        I::listIndex("ModFreq", deviationEntries),
        I::levelList("OutputPower", outputPowerEntries()),
    };
    if (hc916)
        type.items += {
            I::checkBox("CB_LPX"), I::checkBox("CB_DDY"), I::checkBox("CB_DDIT"),
            I::text("CB_RFT"),     I::text("CB_PLLBW"),
        };
    // The scroll bar maxima match the word fields: STATEFILT goes up to 7, the three DQD bits of
    // dataFilterWord, and ITLEVEL up to 15, the four level bits of fifoWord.
    type.items += {
        I::numberBox("WKUPM"),
        I::numberBox("WKUPR"),
        I::checkBox("enlowdc"),
        I::numberBox("DUTY"),
        I::listIndex("CLKout", clockOutputEntries),
        I::numberBox("LBD"),
        I::checkBox("afcen"),
        I::checkBox("afcfi"),
        I::text("AFCauto"),
        I::text("AFCres"),
        I::checkBox("afcst"),
        I::checkBox("afcoen"),
        I::numberBox("DATARATEDIV"),
        I::checkBox("dataratepresc"),
        I::listOr("ClkRecMode", "Slow"),
        I::text("FILTTYPE"),
        I::checkBox("DFILTbit5"),
        I::scrollBar("STATEFILT", 7),
        I::checkBox("ffillen"),
        I::checkBox("SensResEn"),
        I::text("FIFOstrt"),
        I::scrollBar("ITLEVEL", 15),
    };
    if (hc916)
        type.items << I::hexBox("TB_SP", PatternByteLength);
    type.items << I::voltage();
    return type;
}

} // namespace

// Function-local statics are initialized once, in a thread-safe way the language guarantees, and
// the first call builds both descriptions. The returned reference stays valid for the life of the
// program, and any chip other than HC916 gets the HC913 description.
const ConfigFileType& fileType(Chip chip) {
    static const ConfigFileType hc913 = makeType(Chip::HC913);
    static const ConfigFileType hc916 = makeType(Chip::HC916);
    return chip == Chip::HC916 ? hc916 : hc913;
}

} // namespace krv::trx
