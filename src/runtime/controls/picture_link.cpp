// Picture boxes and hyperlink boxes.
#include <QDesktopServices>
#include <QLabel>
#include <QUrl>

#include "runtime/controls/basic_controls.h"
#include "runtime/controls/control_core.h"
#include "runtime/files/files.h"
#include "runtime/text/gbk.h"

namespace rt {

using controls::FromQt;
using controls::Kind;
using controls::ToQt;
using controls::WidgetOf;

namespace controls {
namespace {

// Built on the first call, so it is ready whatever asks first. The reference lets
// SetWebAddressOpener swap the function in place.
WebAddressOpener& Opener() {
  static WebAddressOpener opener = [](const std::string& address) {
    return QDesktopServices::openUrl(QUrl(QString::fromStdString(address)));
  };
  return opener;
}

}  // namespace

// Hands back the opener that was set, so a caller can put it back later.
WebAddressOpener SetWebAddressOpener(WebAddressOpener opener) {
  WebAddressOpener previous = std::move(Opener());
  Opener() = std::move(opener);
  return previous;
}

}  // namespace controls

// Parses strictly after trimming and refuses what has no host or another scheme than the two web
// ones. The scheme is compared in lower case, so "HTTP" passes too. False also means that no
// opener is set or that the opener itself failed.
bool OpenWebAddress(std::string_view address) {
  const QUrl url(ToQt(address).trimmed(), QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  // Only web pages: no files, mail, or commands behind other schemes.
  if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty()) return false;
  // A copy, so an opener that sets another one while it runs does not destroy the function being
  // run.
  const controls::WebAddressOpener opener = controls::Opener();
  return opener && opener(url.toString(QUrl::FullyEncoded).toStdString());
}

// ---- Hyperlink box ----------------------------------------------------------------------------

namespace {

// Both parts are escaped: a quote in the address would otherwise end the attribute, and a "<" in
// the caption would be read as markup. The two-argument arg() fills both places in one pass, so a
// "%2" inside the address stays as it is.
QString LinkText(const QString& caption, const QString& address) {
  return QStringLiteral("<a href=\"%1\">%2</a>").arg(address.toHtmlEscaped(), caption.toHtmlEscaped());
}

}  // namespace

bool HyperlinkBox::Create(HWND parent, std::string_view name, int x, int y, int width, int height,
                          std::string_view caption, std::string_view address) {
  Destroy();
  auto* label = new QLabel;
  label->setTextFormat(Qt::RichText);
  // With this on, QLabel would open the link itself and not emit linkActivated, so neither the
  // scheme test nor kClick would run.
  label->setOpenExternalLinks(false);
  // The plain caption and address live in properties, because the label's own text is escaped
  // markup. The getters read them and each setter rebuilds the markup from both.
  label->setProperty("rt_caption", ToQt(caption));
  label->setProperty("rt_address", ToQt(address));
  label->setText(LinkText(ToQt(caption), ToQt(address)));
  label->setCursor(Qt::PointingHandCursor);
  const HWND hwnd = controls::AdoptControl(label, parent, name, Kind::kHyperlink, x, y, width, height);
  if (hwnd) {
    QObject::connect(label, &QLabel::linkActivated, [hwnd, label] {
      // The address is read at click time, so a later SetAddress counts. kClick follows whether or
      // not the page opened.
      OpenWebAddress(FromQt(label->property("rt_address").toString()));
      controls::Fire(hwnd, Event::kClick);
    });
  }
  return TakeWindow(hwnd);
}

std::string HyperlinkBox::Caption() const {
  auto* label = WidgetOf<QLabel>(hwnd_);
  return label ? FromQt(label->property("rt_caption").toString()) : std::string();
}

void HyperlinkBox::SetCaption(std::string_view caption) {
  auto* label = WidgetOf<QLabel>(hwnd_);
  if (!label) return;
  label->setProperty("rt_caption", ToQt(caption));
  label->setText(LinkText(ToQt(caption), label->property("rt_address").toString()));
}

std::string HyperlinkBox::Address() const {
  auto* label = WidgetOf<QLabel>(hwnd_);
  return label ? FromQt(label->property("rt_address").toString()) : std::string();
}

void HyperlinkBox::SetAddress(std::string_view address) {
  auto* label = WidgetOf<QLabel>(hwnd_);
  if (!label) return;
  label->setProperty("rt_address", ToQt(address));
  label->setText(LinkText(label->property("rt_caption").toString(), ToQt(address)));
}

// ---- Picture box ------------------------------------------------------------------------------

bool PictureBox::Create(HWND parent, std::string_view name, int x, int y, int width, int height,
                        bool stretch) {
  Destroy();
  auto* label = new QLabel;
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setScaledContents(stretch);
  return TakeWindow(controls::AdoptControl(label, parent, name, Kind::kPicture, x, y, width, height));
}

// A missing box is found before the disk is touched. A file that can't be read leaves the shown
// picture alone.
bool PictureBox::LoadPicture(std::string_view gbk_path) {
  std::string bytes;
  if (!Exists() || !ReadFileBytes(gbk_path, bytes)) return false;
  return SetPictureBytes(bytes);
}

// Decodes before touching the label, so bytes that are no picture return false and the old picture
// stays.
bool PictureBox::SetPictureBytes(std::string_view bytes) {
  auto* label = WidgetOf<QLabel>(hwnd_);
  if (!label) return false;
  const QImage image = controls::ImageFromBytes(bytes);
  if (image.isNull()) return false;
  label->setPixmap(QPixmap::fromImage(image));
  return true;
}

void PictureBox::ClearPicture() {
  if (auto* label = WidgetOf<QLabel>(hwnd_)) label->setPixmap(QPixmap());
}

bool PictureBox::HasPicture() const {
  auto* label = WidgetOf<QLabel>(hwnd_);
  return label && !label->pixmap().isNull();
}

void PictureBox::SetStretch(bool stretch) {
  if (auto* label = WidgetOf<QLabel>(hwnd_)) label->setScaledContents(stretch);
}

}  // namespace rt
