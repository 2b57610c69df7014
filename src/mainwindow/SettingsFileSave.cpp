// Saving the main window's controls to the settings file.
#include "mainwindow/SettingsFile.h"

#include "core/mainwindow/SettingsFileKeys.h"
#include "core/mainwindow/SettingsFileValues.h"
#include "mainwindow/MainSyncForm.h"
#include "mainwindow/OptionControls.h"
#include "mainwindow/SettingsFileLists.h"
#include "mainwindow/StartupState.h"
#include "platform/dosfs/DosPath.h"
#include "platform/dosfs/LocaleFormats.h"
#include "platform/dosfs/ProfileFile.h"
#include "platform/ui/ApplicationObject.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/widgets/Tag.h"
#include "reporting/ReportForm1.h"

#include <QGuiApplication>
#include <QScreen>

#include <optional>

using namespace SettingsSection;

namespace {

void showError(TMainSyncForm *form, const QString &text)
{
    DialogService::instance().messageBox(text, ApplicationObject::title(),
                                         DialogService::MessageKind::Error, DialogService::Ok,
                                         form);
}

// Turns the field's text into a 32-bit stamp using the current locale's formats and writes it as
// an integer under the File section. Text that does not parse is shown to the user, and false is
// returned before anything is written for the key.
bool writeDate(ProfileFile &profile, const QString &key, const QLineEdit *field,
               TMainSyncForm *form)
{
    const std::optional<qint32> stamp = StoredDateOfText(field->text(), LocaleFormats::current());
    if (!stamp) {
        showError(form, QStringLiteral("'%1' is not a valid date and time").arg(field->text()));
        return false;
    }
    profile.writeInteger(File, key, *stamp);
    return true;
}

// Every key of the group, in the table's order; false when a date could not be written.
bool writeGroup(ProfileFile &profile, TMainSyncForm *form, TOptionGroup group)
{
    for (const TOptionEntry &entry : kOptionTable) {
        // Table entries without a key have no line in the settings file, so they are passed over
        // along with those of other groups.
        if (entry.group != group || !entry.key)
            continue;
        const QString section = OptionSection(group);
        const QString key = QString::fromLatin1(entry.key);
        // Date entries do not use this value: writeDate reads the line edit itself, because it has
        // to parse the text and quote it in the error message.
        const QVariant value = ReadOptionControl(entry, *form);
        switch (entry.kind) {
        case TOptionKind::Check:
        case TOptionKind::Mark:
        case TOptionKind::Enabled:
            profile.writeBool(section, key, value.toBool());
            break;
        case TOptionKind::Index:
        case TOptionKind::TabIndex:
        case TOptionKind::TagValue:
            profile.writeInteger(section, key, value.toInt());
            break;
        case TOptionKind::Date:
            // The first bad date ends the whole group, so entries after it in the table are not
            // written to the profile.
            if (!writeDate(profile, key, static_cast<QLineEdit *>(OptionControl(entry, *form)),
                           form))
                return false;
            break;
        case TOptionKind::Text:
        case TOptionKind::ComboText:
        case TOptionKind::DaysText:
        case TOptionKind::SizeText:
            profile.writeString(section, key, value.toString());
            break;
        }
    }
    return true;
}

void writeMisc(ProfileFile &profile)
{
    profile.writeString(Misc, "Compile Date", "November 15, 1996");
    profile.writeString(Misc, "Windows Version", "Win3.x");
}

void writeCompression(ProfileFile &profile, TMainSyncForm *form)
{
    // An empty extension is replaced in the control itself, before writeGroup reads it, so the
    // window and the file end up with the same default.
    if (form->CompressedFileExt->text().isEmpty())
        form->CompressedFileExt->setText(OptionDefaultText("CompressedFileExt"));
    writeGroup(profile, form, TOptionGroup::Compression);
}

// A minimized unattended run may have left the window beyond the screen's right edge.
void restoreLeftEdge(TMainSyncForm *form)
{
    const QScreen *screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    // On a screen 1024 wide, a window at x = 1100 goes back to the left edge kept by
    // SavedMainLeft, while its top stays as it is.
    if (screen && form->x() > screen->geometry().width())
        form->move(SavedMainLeft(), form->y());
}

void writeApplication(ProfileFile &profile, TMainSyncForm *form)
{
    profile.writeInteger(Application, "MainLeft", form->x());
    profile.writeInteger(Application, "MainTop", form->y());
    // The report window may not exist, and then its position is not written.
    if (ReportForm1) {
        profile.writeInteger(Application, "ReportLeft", ReportForm1->x());
        profile.writeInteger(Application, "ReportTop", ReportForm1->y());
    }
    writeGroup(profile, form, TOptionGroup::Application);
}

} // namespace

bool SaveSettings()
{
    TMainSyncForm *form = MainSyncForm;
    if (!form)
        return false;
    const QString dosPath = SettingsFile();
    // Everything is gathered first and written whole, so a failed save leaves the old file.
    ProfileFile profile(DosFs::resolveForWrite(dosPath));
    writeMisc(profile);
    writeCompression(profile, form);
    // The keys written from here on carry the options that the caption refresh settles.
    form->RunBatchListClick(form->CompressExpand);
    // Has to come before writeApplication, which stores the window's current x as MainLeft;
    // otherwise an off-screen position would be saved.
    restoreLeftEdge(form);
    writeApplication(profile, form);
    writeGroup(profile, form, TOptionGroup::Report);
    // By now writeDate has told the user about the bad date. Returning here skips updateFile, so
    // nothing gathered reaches the disk, though changes already made to the window, such as a
    // filled-in extension, remain.
    if (!writeGroup(profile, form, TOptionGroup::File))
        return false;
    SaveHistories(profile, form);
    if (!profile.updateFile()) {
        showError(form, QStringLiteral("Unable to write to %1").arg(dosPath));
        return false;
    }
    return true;
}
