// Per-user settings kept in an INI file under the user's configuration folder.
#include "platform/core/Profile.h"

#include <QByteArray>
#include <QDir>
#include <QSettings>
#include <QString>
#include <QVariant>
#include <cstdlib>

namespace platform {

namespace {

bool IsUtf8(const std::string& s) {
  const QByteArray raw(s.data(), static_cast<qsizetype>(s.size()));
  return QString::fromUtf8(raw).toUtf8() == raw;
}

// The INI layer treats '/' and '\' in names as nesting and would merge or
// drop them; hiding them (and '%', so the hiding stays reversible) keeps every
// name distinct. Everything else the layer escapes itself.
QString EncodeName(const std::string& name) {
  QString out;
  if (!IsUtf8(name)) {
    // Bytes that are not UTF-8 would all decode to one replacement character.
    for (const char c : name) {
      const auto b = static_cast<unsigned char>(c);
      if (b >= 0x80 || c == '%' || c == '/' || c == '\\')
        out += QString::asprintf("%%%02X", b);
      else
        out += QChar(b);
    }
    return out;
  }
  for (const QChar c : QString::fromStdString(name)) {
    if (c == u'%')
      out += u"%25";
    else if (c == u'/')
      out += u"%2F";
    else if (c == u'\\')
      out += u"%5C";
    else
      out += c;
  }
  return out;
}

QString KeyOf(const std::string& section, const std::string& entry) {
  return EncodeName(section) + u'/' + EncodeName(entry);
}

}  // namespace

struct Profile::Store {
  explicit Store(const QString& path) : settings(path, QSettings::IniFormat) {}
  bool Flush() {
    settings.sync();
    return settings.status() == QSettings::NoError;
  }
  QSettings settings;
};

std::string UserConfigFolder() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg != nullptr && xdg[0] == '/') return xdg;
  return QDir::home().filePath(".config").toStdString();
}

std::string UserDataFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && xdg[0] == '/') return xdg;
  return QDir::home().filePath(".local/share").toStdString();
}

Profile::Profile(const std::string& key, const std::string& profileName)
    : path_(UserConfigFolder() + "/" + key + "/" + profileName + ".ini") {
  store_ = std::make_unique<Store>(QString::fromStdString(path_));
}

Profile::~Profile() = default;

bool Profile::Contains(const std::string& section, const std::string& entry) const {
  return store_->settings.contains(KeyOf(section, entry));
}

int Profile::GetInt(const std::string& section, const std::string& entry, int fallback) const {
  const QVariant v = store_->settings.value(KeyOf(section, entry));
  bool ok = false;
  const int n = v.toInt(&ok);
  return ok ? n : fallback;
}

std::string Profile::GetString(const std::string& section, const std::string& entry,
                               const std::string& fallback) const {
  const QVariant v = store_->settings.value(KeyOf(section, entry));
  if (v.typeId() == QMetaType::QByteArray) return v.toByteArray().toStdString();
  if (v.typeId() == QMetaType::QString) return v.toString().toStdString();
  return fallback;
}

std::optional<std::vector<std::uint8_t>> Profile::GetBinary(const std::string& section,
                                                            const std::string& entry) const {
  const QVariant v = store_->settings.value(KeyOf(section, entry));
  if (v.typeId() != QMetaType::QByteArray) return std::nullopt;
  const QByteArray bytes = v.toByteArray();
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

bool Profile::WriteInt(const std::string& section, const std::string& entry, int value) {
  store_->settings.setValue(KeyOf(section, entry), value);
  return store_->Flush();
}

bool Profile::WriteString(const std::string& section, const std::string& entry, const std::string& value) {
  // Text that is not UTF-8 (say a path in another code page) is kept as raw
  // bytes, so that it reads back exactly as written.
  if (IsUtf8(value))
    store_->settings.setValue(KeyOf(section, entry), QString::fromStdString(value));
  else
    store_->settings.setValue(KeyOf(section, entry), QByteArray::fromStdString(value));
  return store_->Flush();
}

bool Profile::WriteBinary(const std::string& section, const std::string& entry,
                          const std::vector<std::uint8_t>& value) {
  store_->settings.setValue(KeyOf(section, entry), QByteArray(reinterpret_cast<const char*>(value.data()),
                                                              static_cast<qsizetype>(value.size())));
  return store_->Flush();
}

bool Profile::Remove(const std::string& section, const std::string& entry) {
  store_->settings.remove(KeyOf(section, entry));
  return store_->Flush();
}

}  // namespace platform
