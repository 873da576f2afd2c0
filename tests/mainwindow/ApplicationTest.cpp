/*
 * Runs failing handlers through handled() and reads back the message box each one leaves in
 * ScriptedDialogs, then checks that Qt's own button and dialog texts come out in German. The
 * translation test installs into qApp, so an application object has to exist before it runs.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <functional>
#include <stdexcept>

#include "GeneralErrorBox.h"
#include "KalvoxApplication.h"
#include "KalvoxError.h"
#include "QtTestSupport.h"

namespace kalvox::ui {
namespace {

TEST(GeneralErrorBox, ErrorEndsOnlyItsHandlerAndShowsCaptionedWithTheApplicationTitle) {
  test::ScriptedDialogs dialogs;
  struct Case {
    std::function<void()> handler;
    std::string shown;  // a dot is added after a last character above "."
  };
  // "verweigert" ends above "." and gains a dot; ")" is code 41, below 46, and gains none. The
  // literals are split after \xF6 and \xFC because the next letter would be read as another hex
  // digit.
  const Case cases[] = {
      {[] { throw FileError("Datei /x kann nicht ge\xF6" "ffnet werden. Zugriff verweigert"); },
       "Datei /x kann nicht ge\xF6" "ffnet werden. Zugriff verweigert."},
      {[] { throw std::runtime_error("Stream-Schreibfehler."); }, "Stream-Schreibfehler."},
      {[] { throw KalvoxError("Listenindex \xFC" "berschreitet das Maximum (-1)"); },
       "Listenindex \xFC" "berschreitet das Maximum (-1)"},
      {[] { throw 42; }, "Unbekannter Fehler."},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(handled(dialogs, c.handler)) << c.shown;
    // Stops the test if no box came, since back() below needs one.
    ASSERT_EQ(dialogs.takeErrorBoxes(), std::vector<std::string>{c.shown});
    EXPECT_EQ(dialogs.shown.back().title, "Kalvox 5.2");
    EXPECT_EQ(dialogs.shown.back().icon, MessageIcon::Error);
    EXPECT_EQ(dialogs.shown.back().buttons, MessageButtons::Ok);
  }
  bool ran = false;
  EXPECT_TRUE(handled(dialogs, [&] { ran = true; }));
  EXPECT_TRUE(ran);
  EXPECT_TRUE(dialogs.takeErrorBoxes().empty());
}

TEST(GermanTexts, QtsOwnButtonsAndDialogsSpeakGerman) {
  // Without the translations, translate() would hand back the English source texts.
  ASSERT_TRUE(loadGermanTranslations(*qApp)) << "qt6-translations-l10n is missing";
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Ja"));
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&No"), QStringLiteral("&Nein"));
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "&Open"), QString::fromUtf8("&Öffnen"));
}

}  // namespace
}  // namespace kalvox::ui
