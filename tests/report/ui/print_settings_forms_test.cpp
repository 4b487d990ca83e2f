// The paper, header text and logo forms and the settings they store.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "platform/message_box.h"
#include "platform/settings.h"
#include "report/print_settings.h"
#include "report/ui/print_messages.h"
#include "report/ui/print_settings_forms.h"
#include "shell/number_text.h"
#include "shell/text_table.h"
#include "typed_separator_cases.h"

namespace kalorvisto {
namespace {

// Opens the paper, header text and logo forms one from another, as a user would, and checks both
// the fields shown and the settings stored. The paper form is the entry point: its buttons open
// the other two, which the tests then look up among the application's widgets. The forms share the
// in-memory settings and the print state, so the fixture resets these before each test. Closed
// forms go by deferred deletion, so a test runs the pending deletions before it looks up a form of
// the same kind again.
void FlushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// The open window of the kind, as the screen shows it; none when none is.
template <class Window>
Window* OpenWindow() {
  // Takes the first match in no particular order, so the answer is only definite while one window
  // of the kind exists. A closed window still waiting for its deferred deletion is also found.
  for (QWidget* w : QApplication::allWidgets())
    if (auto* window = qobject_cast<Window*>(w)) return window;
  return nullptr;
}

// Puts the shared state in a known condition before each test and undoes what a test may replace:
// the error recorder and the two chooser functions.
class PrintFormsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetInMemorySettings();
    ResetPrintState();
    SetLanguage(false);
    // The recorder captures this fixture, so TearDown must remove it before the fixture is
    // destroyed. It fills messages_, a separate list from RecordedMessages(), and tests count the
    // two separately.
    SetPrintErrorRecorder([this](const QString& m) { messages_ << m; });
    RecordedMessages().clear();
  }
  void TearDown() override {
    // Each form is looked up again just before it is closed, because a test may have closed some
    // of them itself.
    if (OpenWindow<TForm81>()) OpenWindow<TForm81>()->CloseWindow();
    if (OpenWindow<TForm77>()) OpenWindow<TForm77>()->CloseWindow();
    if (OpenWindow<TForm85>()) OpenWindow<TForm85>()->CloseWindow();
    FlushDeletes();
    SetPrintErrorRecorder(nullptr);
    TForm77::FontChooser() = saveFont_;
    TForm85::FileChooser() = saveFile_;
    ResetInMemorySettings();
  }
  QStringList messages_;
  // These initializers run when the fixture is constructed, before any test body, so they hold the
  // choosers as they were before a test put in its own.
  std::function<bool(HeaderFontSetting&, QWidget*)> saveFont_ = TForm77::FontChooser();
  std::function<QString(QWidget*)> saveFile_ = TForm85::FileChooser();
};

TEST_F(PrintFormsTest, WithNothingStoredTheFormsShowTheirDefaultsAndStoreNothing) {
  TForm81* paper = OpenPaperSettingsForm();
  EXPECT_EQ(paper->windowTitle().toStdString(), Txt(694));
  EXPECT_TRUE(paper->RadioButton1->isChecked());
  EXPECT_TRUE(PrintState().FrameLines);
  // Opening the form must not write its defaults: a subkey that exists would no longer mean that
  // the user has stored something.
  EXPECT_FALSE(Settings().SubkeyExists(kSettingsRoot, "Marges"));
  EXPECT_FALSE(Settings().SubkeyExists(kSettingsRoot, "GrafischeRichting"));

  paper->BitBtn3Click();
  TForm77* header = OpenWindow<TForm77>();
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->Edit1->text().toStdString(), Txt(59));
  EXPECT_EQ(header->Edit1->font().family(), "Courier New");
  EXPECT_EQ(header->Edit1->font().pointSize(), 10);
  EXPECT_EQ(header->HeaderFont.color, 0u);

  paper->BitBtn6Click();
  TForm85* logo = OpenWindow<TForm85>();
  ASSERT_NE(logo, nullptr);
  EXPECT_EQ(logo->MaskEdit1->text().toStdString(), FormatNumber(0, 8, 8, 3));
  EXPECT_EQ(logo->MaskEdit3->text().toStdString(), FormatNumber(25, 8, 8, 3));
  EXPECT_EQ(logo->MaskEdit4->text().toStdString(), FormatNumber(20, 8, 8, 3));
  EXPECT_FALSE(logo->HasPicture());
  EXPECT_FALSE(logo->Label7->isHidden());
  EXPECT_EQ(logo->Label7->text().toStdString(), Txt(711));
}

TEST_F(PrintFormsTest, HeaderFontWithoutACodeIsStoredWithoutStyleAndCancelStoresNothing) {
  TForm81* paper = OpenPaperSettingsForm();
  paper->BitBtn3Click();
  TForm77* header = OpenWindow<TForm77>();
  // Stands in for the font dialog: it fills in the setting and returns true, as if the user had
  // confirmed a choice.
  TForm77::FontChooser() = [](HeaderFontSetting& f, QWidget*) {
    f.name = "Arial";
    f.size = 14;
    f.color = 0x0000FF;  // red as 0x00BBGGRR
    f.style = {true, false, true, false};  // bold and underline
    return true;
  };
  header->BitBtn4Click();
  EXPECT_TRUE(header->Edit1->font().bold());
  header->Edit1->setText("Project Tunnel");
  header->BitBtn1Click();
  EXPECT_EQ(PrintState().PrintHeaderText, "Project Tunnel");
  // The form shows bold, yet this combination with underline is stored as style 0. The default of
  // -1 tells a stored 0 from a missing value, and the reopened form below is therefore not bold.
  EXPECT_EQ(ReadIntSetting("PrinterKopTekst", "Style", -1, -1), 0);
  EXPECT_EQ(ReadIntSetting("PrinterKopTekst", "NColor", -1, -1), 0xFF);
  EXPECT_EQ(ReadIntSetting("PrinterKopTekst", "SizeFont", -1, -1), 14);
  FlushDeletes();

  // A new header form shows what is stored, without style; Cancel keeps it.
  paper->BitBtn3Click();
  header = OpenWindow<TForm77>();
  EXPECT_EQ(header->Edit1->text(), "Project Tunnel");
  EXPECT_FALSE(header->Edit1->font().bold());
  EXPECT_EQ(header->Edit1->font().family(), "Arial");
  header->Edit1->setText("Not stored");
  header->BitBtn2->click();
  EXPECT_EQ(PrintState().PrintHeaderText, "Project Tunnel");
  EXPECT_EQ(ReadStringSetting("PrinterKopTekst", "KopUitvoer", "", ""), "Project Tunnel");
}

TEST_F(PrintFormsTest, TheDirectionCountsOnlyAtOkAndIsReadAtEveryActivation) {
  WriteGraphicsPortrait(true);
  TForm81* paper = OpenPaperSettingsForm();
  paper->RadioButton2->setChecked(true);
  paper->BitBtn6Click();  // to the logo form ...
  // Activation reads the stored direction again, so the choice of RadioButton2, not yet confirmed,
  // is lost and portrait is back.
  paper->Activate();      // ... and back
  EXPECT_TRUE(paper->RadioButton1->isChecked());
  paper->RadioButton2->setChecked(true);
  paper->BitBtn2Click();
  // Landscape is stored as 0; the default of -1 would show up if OK had written nothing.
  EXPECT_EQ(ReadIntSetting("GrafischeRichting", "CodeDirectionGrafics", -1, -1), 0);
  EXPECT_FALSE(ReadGraphicsPortrait());
}

TEST_F(PrintFormsTest, FrameLinesSwitchAtOnceWithTheirHint) {
  TForm81* paper = OpenPaperSettingsForm();
  EXPECT_TRUE(paper->BitBtn7->toolTip().isEmpty());  // nothing stored: no hint
  // Frame lines start switched on, so the first click stores off with hint 714 and the second
  // stores on with hint 713.
  paper->BitBtn7Click();
  EXPECT_FALSE(PrintState().FrameLines);
  EXPECT_FALSE(ReadFrameLinesSetting());
  EXPECT_EQ(paper->BitBtn7->toolTip().toStdString(), Txt(714));
  paper->BitBtn7Click();
  EXPECT_TRUE(ReadFrameLinesSetting());
  EXPECT_EQ(paper->BitBtn7->toolTip().toStdString(), Txt(713));
  // Cancelling the paper form does not undo it.
  paper->BitBtn1->click();
  EXPECT_TRUE(ReadFrameLinesSetting());
}

TEST_F(PrintFormsTest, LogoFormStoresOnCloseButNotWhenItsOwnerCloses) {
  QTemporaryDir dir;
  const QString bmp = dir.path() + "/logo.bmp";
  QImage picture(30, 20, QImage::Format_RGB32);
  picture.fill(Qt::blue);
  ASSERT_TRUE(picture.save(bmp, "BMP"));

  TForm81* paper = OpenPaperSettingsForm();
  paper->BitBtn6Click();
  OpenWindow<TForm85>()->MaskEdit1->setText("7");
  paper->CloseWindow();  // takes the logo form with it
  // Without this the closed logo form would still be found by the next check.
  FlushDeletes();
  EXPECT_EQ(OpenWindow<TForm85>(), nullptr);
  EXPECT_FALSE(Settings().SubkeyExists(kSettingsRoot, "BedrijfsLogo"));

  paper = OpenPaperSettingsForm();
  paper->BitBtn6Click();
  TForm85* logo = OpenWindow<TForm85>();
  // The print state changes at the click, while the stored settings follow only when the form
  // closes.
  logo->BitBtn3Click();  // empty
  EXPECT_TRUE(PrintState().NoLogo);
  logo->MaskEdit2->setText("abc");  // no number: refused, the left stays
  logo->MaskEdit3->setText("40");
  // One refused field does not stop the others from being stored: left stays 0 while width becomes
  // 40, with a single message for "abc".
  logo->CloseWindow();
  FlushDeletes();
  LogoSettings stored = ReadLogoSettings();
  EXPECT_TRUE(stored.noLogo);
  EXPECT_TRUE(stored.fileName.empty());
  EXPECT_DOUBLE_EQ(stored.left, 0);
  EXPECT_DOUBLE_EQ(stored.width, 40);
  ASSERT_EQ(RecordedMessages().size(), 1u);
  EXPECT_EQ(RecordedMessages()[0].text, Txt(9504));

  paper->BitBtn6Click();
  logo = OpenWindow<TForm85>();
  TForm85::FileChooser() = [bmp](QWidget*) { return bmp; };
  logo->BitBtn1Click();
  EXPECT_TRUE(logo->HasPicture());
  EXPECT_TRUE(logo->Label7->isHidden());
  EXPECT_FALSE(PrintState().NoLogo);
  logo->CloseWindow();
  FlushDeletes();
  stored = ReadLogoSettings();
  EXPECT_FALSE(stored.noLogo);
  EXPECT_EQ(QString::fromStdString(stored.fileName), bmp);

  // A file that is no bitmap changes nothing.
  paper->BitBtn6Click();
  logo = OpenWindow<TForm85>();
  // The reopened form loads the picture from the stored path, so the temporary folder must still
  // exist here.
  EXPECT_TRUE(logo->HasPicture());
  const QString junk = dir.path() + "/junk.bmp";
  QFile f(junk);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("not a picture");
  f.close();
  TForm85::FileChooser() = [junk](QWidget*) { return junk; };
  // The failed load is reported through the print error recorder, hence the count in messages_,
  // and the earlier file name stays.
  logo->BitBtn1Click();
  EXPECT_EQ(messages_.size(), 1);
  EXPECT_EQ(logo->LogoFileName, bmp);
}

TEST_F(PrintFormsTest, DamagedLogoSettingsAreReportedAndLeaveTheFieldsEmpty) {
  // Writes the file name alone, so the key exists without its place and size values. Opening the
  // form reports this once.
  WriteStringSetting("BedrijfsLogo", "LogoFileName", "/nowhere.bmp");
  TForm81* paper = OpenPaperSettingsForm();
  paper->BitBtn6Click();
  TForm85* logo = OpenWindow<TForm85>();
  ASSERT_EQ(messages_.size(), 1);
  EXPECT_TRUE(logo->MaskEdit1->text().isEmpty());
  logo->CloseWindow();
  FlushDeletes();
  // The fields left empty are stored as 0 when the form closes.
  const LogoSettings stored = ReadLogoSettings();
  EXPECT_DOUBLE_EQ(stored.top, 0);
  EXPECT_DOUBLE_EQ(stored.height, 0);
}

// The logo's place and size are read as every form reads a number, when a
// field is left and when the form closes: with the point or the comma
// chosen, either separator is the decimal separator, and text that reads as
// no number or may group thousands is refused with the forms' message, the
// field showing the value kept, which is what the close stores.
class LogoFieldTypedTest : public PrintFormsTest, public ::testing::WithParamInterface<SeparatorCase> {
 protected:
  // The base closes any form still open first, while the chosen separator still applies; only then
  // is the number text reset for later tests.
  void TearDown() override {
    PrintFormsTest::TearDown();
    ResetNumberText();
  }
};

TEST_P(LogoFieldTypedTest, TakesTheNumberTypedOrRefusesItAndKeepsTheValue) {
  const SeparatorCase& c = GetParam();
  ChooseSeparator(c.separator);
  // A left of 3.333... cannot survive the three decimals shown, so storing the field's text
  // instead of the kept value would be noticed.
  WriteLogoSettings({12.25, 3.0 + 1.0 / 3.0, 25, 20, "", false});
  const double left = ReadLogoSettings().left;
  ASSERT_NE(QString::fromStdString(FormatNumber(left, 8, 8, 3)).toDouble(), left);  // shown rounded
  // The first pass leaves the field before closing, the second closes with the typed text still
  // unread; both must end with the same stored values.
  for (const bool leftFirst : {true, false}) {
    RecordedMessages().clear();
    TForm81* paper = OpenPaperSettingsForm();
    paper->BitBtn6Click();
    TForm85* logo = OpenWindow<TForm85>();
    ASSERT_TRUE(logo);
    const QString shown = logo->MaskEdit1->text();
    // With everything selected, the first key replaces the old text instead of adding to it.
    logo->MaskEdit1->selectAll();
    QTest::keyClicks(logo->MaskEdit1, c.typed);
    if (leftFirst) {
      // Emitted by hand to stand for leaving the field, without depending on keyboard focus.
      emit logo->MaskEdit1->editingFinished();
      EXPECT_EQ(logo->MaskEdit1->text(), c.taken ? QString(c.typed) : shown);
    }
    // The logo form must close before the paper form: closed along with its owner, it would store
    // nothing.
    logo->CloseWindow();
    FlushDeletes();
    paper->CloseWindow();
    FlushDeletes();
    const LogoSettings stored = ReadLogoSettings();
    EXPECT_DOUBLE_EQ(stored.top, c.taken.value_or(12.25)) << leftFirst;
    // The field not edited keeps its value, not the three decimals shown.
    EXPECT_EQ(stored.left, left) << leftFirst;
    if (c.taken) {
      EXPECT_TRUE(RecordedMessages().empty());
    } else {
      // Exactly one message also when the field was left first: it then shows the kept value
      // again, so closing finds nothing more to refuse.
      ASSERT_EQ(RecordedMessages().size(), 1u) << leftFirst;
      EXPECT_TRUE(IsRefusalOf(RecordedMessages()[0].text, c.typed)) << RecordedMessages()[0].text;
    }
    // The first pass may have stored the typed number as top, so the second needs the starting
    // values back.
    WriteLogoSettings({12.25, 3.0 + 1.0 / 3.0, 25, 20, "", false});
  }
}

INSTANTIATE_TEST_SUITE_P(Typed, LogoFieldTypedTest, ::testing::ValuesIn(SeparatorCases(false)),
                         [](const ::testing::TestParamInfo<SeparatorCase>& info) {
                           // The name becomes part of the test's name, so it must be unique among
                           // the cases and hold only letters, digits and underscores.
                           return SeparatorCaseName(info.param);
                         });

}  // namespace
}  // namespace kalorvisto
