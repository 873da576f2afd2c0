#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include "KalvoxApplication.h"
#include "KalvoxError.h"
#include "QtTestSupport.h"

namespace kalvox::ui {
namespace {

TEST(GeneralErrorBox, ErrorEscapingAHandlerIsShownAndTheProgramGoesOn) {
  auto& boxes = test::errorBoxes();
  boxes.shown.clear();
  QObject receiver;
  bool laterEventHandled = false;
  QTimer::singleShot(0, &receiver, [] { throw FileError("Datei /x kann nicht ge\xF6" "ffnet werden. Zugriff verweigert"); });
  QTimer::singleShot(0, &receiver, [] { throw std::runtime_error("Stream-Schreibfehler."); });
  QTimer::singleShot(0, &receiver, [&] { laterEventHandled = true; });
  ASSERT_TRUE(test::processEventsUntil([&] { return laterEventHandled; }));
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[0].title, "Kalvox 5.2");
  EXPECT_EQ(boxes.shown[0].icon, MessageIcon::Error);
  EXPECT_EQ(boxes.shown[0].buttons, MessageButtons::Ok);
  EXPECT_EQ(boxes.shown[0].text, "Datei /x kann nicht ge\xF6" "ffnet werden. Zugriff verweigert.");
  EXPECT_EQ(boxes.shown[1].text, "Stream-Schreibfehler.") << "no second dot";
}

TEST(GermanTexts, QtsOwnButtonsAndDialogsSpeakGerman) {
  ASSERT_TRUE(loadGermanTranslations(*qApp)) << "qt6-translations-l10n is missing";
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Ja"));
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&No"), QStringLiteral("&Nein"));
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "&Open"), QString::fromUtf8("&Öffnen"));
}

}  // namespace
}  // namespace kalvox::ui
