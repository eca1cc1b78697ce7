// Common dialogs: Qt's own (non-native) file, font and colour dialogs, each inside a form of the
// run time, so they run in the window layer's modal loop and take the run time's test input.
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontDialog>

#include "runtime/controls/basic_controls.h"
#include "runtime/controls/control_core.h"
#include "runtime/controls/dialogs.h"
#include "runtime/controls/form.h"
#include "runtime/controls/modal_internal.h"
#include "runtime/controls/pickers.h"
#include "runtime/files/files.h"
#include "runtime/text/gbk.h"
#include "runtime/win/window.h"

namespace rt {
namespace {

bool GbkCanHold(const QString& text) { return controls::ToQt(controls::FromQt(text)) == text; }

// Refuses names GBK cannot hold (they would come back with "?"), and in the open dialog names of
// files that do not exist, with a message of the run time instead of Qt's own box.
class CheckedFileDialog : public QFileDialog {
 public:
  void accept() override {
    const QStringList chosen = selectedFiles();
    for (const QString& path : chosen) {
      if (!GbkCanHold(path)) {
        StandardMessageBox("文件名中有系统无法使用的字符，请换一个名称。", kBoxExclamation, "文件名", owner_);
        return;
      }
      const QFileInfo info(path);
      if (fileMode() == QFileDialog::ExistingFile && !info.isDir() && !info.isFile()) {
        StandardMessageBox(controls::FromQt(info.fileName()) + "\r\n文件不存在。", kBoxExclamation, "打开",
                           owner_);
        return;
      }
    }
    QFileDialog::accept();
  }
  HWND owner_ = 0;
};

// "表格文件(*.egd)|*.egd|所有文件(*.*)|*.*" as Qt's filters "表格文件(*.egd) (*.egd)", ...
QStringList QtFilters(std::string_view filter) {
  const QStringList parts = controls::ToQt(filter).split(u'|');
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
    filters.push_back(parts[i] + QStringLiteral(" (") + QString(parts[i + 1]).replace(u';', u' ') + u')');
  return filters;
}

// The extension of a filter's first pattern ("*.egd" gives "egd"), empty for "*.*".
QString SuffixOf(const QString& qt_filter) {
  const qsizetype open = qt_filter.lastIndexOf(u'(');
  const QString pattern = qt_filter.mid(open + 1).section(u' ', 0, 0).remove(u')');
  const QString suffix = pattern.section(u'.', -1);
  return pattern.startsWith(QStringLiteral("*.")) && !suffix.contains(u'*') ? suffix : QString();
}

// Runs a dialog widget inside a modal form; true when the dialog was accepted. `extra` rows
// below the dialog are made by `add_extra` on the form.
bool RunInForm(QDialog* dialog, std::string_view title, HWND owner, int extra_height = 0,
               const std::function<void(Form&, int top)>& add_extra = {}) {
  Form form;
  FormOptions options;
  const QSize size = dialog->sizeHint().expandedTo(QSize(420, 300));
  options.width = size.width();
  options.height = size.height() + extra_height;
  options.owner = IsWindow(owner) ? owner : 0;
  options.min_button = false;
  if (!form.Create("通用对话框", title, options)) {
    delete dialog;
    return false;
  }
  const HWND body = controls::AdoptControl(dialog, form.Handle(), "对话框", controls::Kind::kComponent, 0, 0,
                                           size.width(), size.height());
  if (body == 0) return false;
  if (add_extra) add_extra(form, size.height());
  bool accepted = false;
  const HWND hwnd = form.Handle();
  QObject::connect(dialog, &QDialog::accepted, [&accepted, hwnd] {
    accepted = true;
    PostMessageA(hwnd, WM_CLOSE, 0, 0);
  });
  QObject::connect(dialog, &QDialog::rejected, [hwnd] { PostMessageA(hwnd, WM_CLOSE, 0, 0); });
  dialog->show();
  // The keyboard starts in the dialog, where it would after a click into it.
  ShowWindow(hwnd, SW_SHOWNORMAL);
  QWidget* start = dialog->focusWidget();
  for (QWidget* next = dialog->nextInFocusChain(); !start && next && next != dialog;
       next = next->nextInFocusChain())
    if ((next->focusPolicy() & Qt::TabFocus) && next->isVisibleTo(dialog) && next->isEnabled()) start = next;
  if (start) start->setFocus(Qt::TabFocusReason);
  ModalLoop details;
  details.kind = ModalKind::kDialog;
  details.title = std::string(title);
  const controls::ModalOutcome outcome = controls::RunModal(hwnd, details);
  return accepted && !outcome.ended;
}

// Whether an installed family has a bold (or an italic) face of its own.
bool FamilyHasFace(const QString& family, bool bold) {
  for (const QString& style : QFontDatabase::styles(family)) {
    if (bold && QFontDatabase::weight(family, style) >= QFont::Bold) return true;
    if (!bold && QFontDatabase::italic(family, style)) return true;
  }
  return false;
}

std::string RunFileDialog(const FileDialogOptions& options, bool save) {
  auto* dialog = new CheckedFileDialog;
  dialog->owner_ = options.owner;
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setOption(QFileDialog::DontConfirmOverwrite);
  dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  const QStringList filters = QtFilters(options.filter);
  if (!filters.isEmpty()) {
    dialog->setNameFilters(filters);
    const QString chosen = filters.value(options.filter_index, filters.front());
    dialog->selectNameFilter(chosen);
    if (save) {
      dialog->setDefaultSuffix(SuffixOf(chosen));
      QObject::connect(dialog, &QFileDialog::filterSelected,
                       [dialog](const QString& filter) { dialog->setDefaultSuffix(SuffixOf(filter)); });
    }
  }
  if (!options.folder.empty()) dialog->setDirectory(QString::fromStdString(ToOsPath(options.folder)));
  if (!options.file_name.empty()) dialog->selectFile(controls::ToQt(options.file_name));
  QString result;
  QObject::connect(dialog, &QFileDialog::fileSelected, [&result](const QString& file) { result = file; });
  const std::string title = !options.title.empty() ? options.title : save ? "另存为" : "打开";
  if (!RunInForm(dialog, title, options.owner) || result.isEmpty()) return std::string();
  return FromOsPath(result.toStdString());
}

}  // namespace

std::string OpenFileDialog(const FileDialogOptions& options) { return RunFileDialog(options, false); }
std::string SaveFileDialog(const FileDialogOptions& options) { return RunFileDialog(options, true); }

std::string FolderDialog(std::string_view title, std::string_view folder, HWND owner) {
  auto* dialog = new CheckedFileDialog;
  dialog->owner_ = owner;
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setOption(QFileDialog::ShowDirsOnly);
  dialog->setFileMode(QFileDialog::Directory);
  if (!folder.empty()) dialog->setDirectory(QString::fromStdString(ToOsPath(folder)));
  QString result;
  QObject::connect(dialog, &QFileDialog::fileSelected, [&result](const QString& file) { result = file; });
  if (!RunInForm(dialog, title.empty() ? std::string_view("浏览文件夹") : title, owner) || result.isEmpty())
    return std::string();
  return FromOsPath(result.toStdString());
}

bool FontDialog(FontChoice* choice, HWND owner) {
  if (!choice) return false;
  auto* dialog = new QFontDialog;
  dialog->setOption(QFontDialog::DontUseNativeDialog);
  const QFont preset = controls::ToQFont(choice->font);
  dialog->setCurrentFont(preset);
  Colour colour = choice->colour;
  QFont chosen = preset;
  QObject::connect(dialog, &QFontDialog::fontSelected, [&chosen](const QFont& font) { chosen = font; });
  ColourPicker picker;
  Label caption;
  const bool accepted = RunInForm(dialog, "字体", owner, 34, [&](Form& form, int top) {
    caption.Create(form.Handle(), "颜色标签", 12, top + 8, 48, 20, "颜色：");
    picker.Create(form.Handle(), "颜色", 60, top + 4, 48, 24, colour);
    picker.On(Event::kChanged, [&] { colour = picker.Value(); });
  });
  if (!accepted) return false;
  FontSpec spec = controls::FromQFont(chosen);
  if (chosen.family() == preset.family()) {
    // A family chosen as it was preset keeps the system's name for it (宋体, not its stand-in),
    // and the bold or italic asked for where the installed stand-in has no such face to offer.
    spec.name = choice->font.name;
    if (!FamilyHasFace(chosen.family(), true)) spec.bold = choice->font.bold;
    if (!FamilyHasFace(chosen.family(), false)) spec.italic = choice->font.italic;
  }
  choice->font = spec;
  choice->colour = colour;
  return true;
}

bool ColourDialog(Colour* colour, HWND owner) {
  if (!colour) return false;
  auto* dialog = new QColorDialog;
  dialog->setOption(QColorDialog::DontUseNativeDialog);
  dialog->setCurrentColor(controls::ToQColor(*colour));
  QColor chosen = controls::ToQColor(*colour);
  QObject::connect(dialog, &QColorDialog::colorSelected,
                   [&chosen](const QColor& picked) { chosen = picked; });
  if (!RunInForm(dialog, "颜色", owner)) return false;
  *colour = controls::FromQColor(chosen);
  return true;
}

}  // namespace rt
