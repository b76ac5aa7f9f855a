// The picking screen's layout: which buttons, hints and counters show in the current picking
// state, the caption above the scan field, and the rights that hide buttons.

#include "app/logistics/KommissionFr.h"

#include "services/DataSnapAccessDM.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>

namespace {

// Works out afresh which controls of the picking screen show, and with which texts and widths,
// from the open tab and info page, the session settings and the screen's flags. Callers change
// that state first and then call UpdateLayout. Its order matters: the basic rules come first, the
// access rights then hide buttons, and the multi-branch and pick list rules adjust the result.
// Some later lines read the visibility set by earlier ones, so moving a line can change other
// buttons too.
constexpr int kNavHeight = 140;

} // namespace

void TKommissionFr::UpdateLayout()
{
    const TLogistikSettingsDM &s = *LogistikSettingsDM;
    const bool palette = s.IsKommissionierungPalette();
    const bool fehlbestand = s.IsFehlBestand();
    const TOuterTab tab = Tab();
    const TInfoTab info = Info();

    txtHinweis->setVisible(!txtHinweis->text().trimmed().isEmpty());
    RPreuebergabe->setText(FTyp == TUmlagerungTyp::utAbholung ? QStringLiteral("Übergabe an AP")
                                                              : QStringLiteral("Übergabe an VP"));
    const bool hints = info == tiUbergabe && tab == tiMain;
    RNav->setFixedHeight(hints ? 0 : kNavHeight);
    RNav->setVisible(!hints);
    const bool filialStart
            = FTyp == TUmlagerungTyp::utIntercompany || FTyp == TUmlagerungTyp::utRuecksendung;
    RStartKommFil->setVisible(filialStart);
    RStartKomm->setVisible(!filialStart);
    const bool counters = tab != tiFilialen && tab != tiSpediteur && tab != tiTerminPersonals;
    txtAnzahlPalette->setVisible(counters);
    RGlyphSumme->setVisible(counters);
    Text8->setVisible(counters);
    const bool mengeBeleg = counters && FTyp == TUmlagerungTyp::utMEPO && palette;
    txtKommMengeBeleg->setVisible(mengeBeleg);
    RGlyphDoc->setVisible(mengeBeleg);
    lvBoxesStatus->setVisible(s.IsMultiMepo && FUeberGeben);
    RBoxName->setVisible(s.IsMultiMepo && palette && info == tiArtikel);
    if (!FUeberGeben)
        txtEmpfaenger->clear();
    Rectangle6->setVisible(info == tiArtikel);
    glyPriority->setFixedWidth(Rectangle6->isVisibleTo(this) ? 25 : 0);
    REPOP->setVisible(fShowEpop && info == tiArtikel);
    RAutoPalette->setVisible(!palette && !FUeberGeben);
    RSchliessen->setVisible(info != tiUbergabe);
    const bool picking = palette && !FUeberGeben;
    RFehlbestand->setVisible(picking && !fehlbestand);
    RUeberspringen->setVisible(picking && !fehlbestand);
    RUebergabe->setVisible(picking);
    RPaletteVoll2->setVisible(picking);
    // isVisibleTo(RNav) asks whether the button would show if RNav were shown, so the answer holds
    // even while the screen or RNav itself is hidden, where isVisible() would give false.
    RFreigegeben->setVisible(RUeberspringen->isVisibleTo(RNav));
    RBoxVoll->setVisible(RUeberspringen->isVisibleTo(RNav) && s.IsMultiMepo);
    tcVollOrLeer->setCurrentWidget(fehlbestand ? RLPLeer : RUebergabe);
    RSchliessen->setText(fehlbestand ? QStringLiteral("Zurück") : QStringLiteral("Schließen"));
    RSchliessen->setStyleSheet(tab == tiMenu ? QStringLiteral("background-color: #C0C0C0;")
                                             : QStringLiteral("background-color: #ADD8E6;"));

    // Later conditions win over earlier ones: a shortage over a handover, a handover over a
    // picking pallet not yet scanned, and that over the article caption. With both fehlbestand and
    // FUeberGeben set, the caption is the one for the quantity.
    QString caption;
    if (s.HasLagerplatzUmlagerungNr()) {
        if (s.IsPickliste)
            caption = QStringLiteral("EAN");
        else if (flagerart == TLagerart::laFestregal)
            caption = QStringLiteral("Paletten/Behälter-Nr.");
        else if (Blocklagerkommissionierung_bestaetigunglagerplatz)
            caption = QStringLiteral("EAN/Lagerplatz");
        else
            caption = QStringLiteral("EAN");
    }
    if (!palette)
        caption = QStringLiteral("Kommissionierpaletten-Nr.");
    if (FUeberGeben)
        caption = QStringLiteral("Übergabeplatz-Nr.");
    if (fehlbestand) {
        caption = QStringLiteral("Fehlende Menge");
        RUebergabe->setVisible(picking);
    }
    LTopCaption->setText(caption);

    const bool lastArtikel = !txtKommArt->text().isEmpty();
    Glyph5->setFixedWidth(lastArtikel ? 33 : 1);
    Glyph5->setVisible(lastArtikel);
    chbWaren->setVisible(feinzelbeleg);
    UpdateAuftraegeAnzahl();
    // Ends the effect of a skip. PassArrived has loaded the next article by now and
    // UpdateLastArtikel has read the flag for its glyph; left set, it would mark the following
    // article as skipped too.
    FUeberSpringen = false;
    UpdateByAccessRights();
    if (IsFilialMulti()) {
        // RUeberspringen has to be read before the next line hides it; the other way round
        // RBoxVoll would stay hidden here.
        RBoxVoll->setVisible(RUeberspringen->isVisibleTo(RNav));
        RUeberspringen->hide();
        RUebergabe->hide();
        txtEmpfaenger->hide();
    } else {
        txtEmpfaenger->show();
    }
    // The done label sits on the other multi-branch page, so isVisible() would be false while the
    // scan page is open. isHidden() reads the label's own flag, which the load of the orders sets.
    RUebergabe1->setVisible(!txtMultiFilialEANDone->isHidden());
    RESL->setVisible(DAAL->HasAccess(QStringLiteral("AbholESL"))
                     && FTyp == TUmlagerungTyp::utAbholung && !feinzelbeleg);
    RBottomInfo->setVisible(tab != tiMultiFilialEAN && tab != tiMultiFilialMain);
    RAlleBestaetigen->setVisible(DAAL->HasAccess(QStringLiteral("Logi_Komm_MultiICBestAlle")));
    if (s.IsPickliste) {
        RStartKomm->hide();
        RUeberspringen->show();
        Rectangle7->hide();
        Rectangle25->hide();
        RFreigegeben->hide();
        RBoxVoll->hide();
    } else {
        // Nothing else in this method sets these two, so they must be shown again after a pick
        // list. The buttons hidden above get their visibility anew on the next call.
        Rectangle7->show();
        Rectangle25->show();
    }
    if (fIsErloesFilialePick)
        RStartKommFil->hide();
}

// Only hides and never shows: a right that is granted leaves the control as the state rules set
// it. It therefore has to run after those rules, or they would bring a hidden button back.
void TKommissionFr::UpdateByAccessRights()
{
    const std::pair<const char *, QWidget *> rights[]
            = {{"Logi_Komm_Artikelinformation", RArtInfo},
               {"Logi_Komm_Parken", RFreigegeben},
               {"Logi_Komm_Fehlbestand", RFehlbestand},
               {"Logi_Komm_Ueberspringen", RUeberspringen},
               {"Logi_Komm_Palettevoll", RUebergabe},
               {"Logi_Komm_Schliessen", RSchliessen},
               {"Logi_Komm_Boxvoll", RBoxVoll}};
    for (const auto &[right, control] : rights)
        if (!DAAL->HasAccess(QLatin1String(right)))
            control->hide();
}
