// The words of the image library's dialogs, one row per language, filled at start-up.
#include "image/model/core/IEWordTable.h"

#include <array>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/UserLanguage.h"

namespace {

// Each row is indexed by position, so a new word goes to the same place in the three rows and this
// count rises with it. A row with too many words does not compile, but one with too few does: its
// last cells are then null pointers, which IEInitMsgTable would pass on. Keep the count below 256,
// because the indexes are of type Byte.
constexpr int WordCount = 139;
using TRow = std::array<const char*, WordCount>;

// The position of a word is its number, not its text: "Cancel" is 4 here, as "Abbrechen" and
// "Отмена" are in the other rows, and "Value" stands at both 11 and 103. Inserting or removing a
// word in the middle would shift the number of every word behind it. This row is also the fallback
// for the others, so it needs a word in each place.
const TRow English = {
    "Preview", "Original", "Result", "OK", "Cancel", "Lock preview", "Copy Result to Original", "Contrast",
    "Brightness", "Hue", "Saturation", "Value", "Base color", "New color", "Luminosity", "Red", "Green", "Blue",
    "Filter values", "Presets", "Divisor", "Load", "Save", "Equalization", "Threshold", "Equalize", "Histogram",
    "Gray", "Light", "Left", "Top", "Width", "Height", "Color", "Original image quantity", "Lens", "Refraction",
    "Parameters Preview", "Quality", "DCT method", "Smoothing factor", "Gray scale", "Optimal Huffman",
    "Original size", "Compressed size", "Advanced", "Progressive", "Compression", "Image index", "Photometric",
    "Scanned document info", "Name", "Description", "Page name", "Page number", "of", "Horiz. Position (inch)",
    "Vert. Position (inch)", "Colors", "Transparent", "Transparent color", "Interlaced", "Background",
    "Horiz. Position", "Vert. Position", "Delay time", "Filter", "Wave", "Amplitude", "Wave length", "Phase",
    "Reflective", "User filter", "Morphing filters", "Window size", "Maximum", "Minimum", "Opening", "Closing",
    "Rotate", "Flip", "Horizontal", "Vertical", "Frequency domain image", "Select the region to clean", "Clear",
    "Reset", "Animate", "Load filter", "Save filter", "Bump map", "Print", "Margins", "inches", "Right", "Bottom",
    "Position", "Size", "Normal", "Fit to page", "Stretch to page", "Specified size", "Gamma correction", "Value",
    "Print Setup", "Left Margin", "Top Margin", "Right Margin", "Bottom Margin", "Location/size", "Top Left",
    "Top Center", "Top Right", "Center Left", "Center", "Center Right", "Bottom Left", "Bottom Center",
    "Bottom Right", "Close", "Apply", "Measure Units", "Units", "Rate", "All graphics", "Video for Windows", "File",
    "Mem", "Automatically updates your preview with the changes you have selected", "Print All", "Print Selected",
    "Common Graphic Files", "All Files", "HSV", "HSL", "RGB", "FFT", "Sharpen", "Channels",
};

// Written in UTF-8; the table holds code page 1252.
const TRow German = {
    "Vorschau", "Quelle", "Ergebnis", "OK", "Abbrechen", "Automatische Vorschau", "Ergebnis in Quelle kopieren",
    "Kontrast", "Helligkeit", "Farbton", "Sättigung", "Wert", "Grundfarbe", "Neue Farbe", "Leuchtkraft", "Rot",
    "Grün", "Blau", "Filterwerte", "Vorgaben", "Teiler", "Laden", "Speichern", "Angleichung", "Schwellenwert",
    "Angleichen", "Histogramm", "Grau", "Licht", "Links", "Oben", "Breite", "Höhe", "Farbe",
    "Anzahl der Originalbilder", "Linse", "Brechung", "Parameter-Vorschau", "Qualität", "DCT-Methode",
    "Glättungsfaktor", "Graustufen", "Optimaler Huffman", "Originalgröße", "Komprimierte Größe", "Erweitert",
    "Progressiv", "Kompression", "Bildindex", "Photometrie", "Angaben zum gescannten Dokument", "Name",
    "Beschreibung", "Seitenname", "Seitennummer", "von", "Horiz. Position (Zoll)", "Vert. Position (Zoll)", "Farben",
    "Transparent", "Transparente Farbe", "Zeilensprung", "Hintergrund", "Horiz. Position", "Vert. Position",
    "Verzögerung", "Filter", "Welle", "Amplitude", "Wellenlänge", "Phase", "Spiegelnd", "Benutzerfilter",
    "Morphologische Filter", "Fenstergröße", "Maximum", "Minimum", "Öffnen", "Schließen", "Drehen", "Spiegeln",
    "Horizontal", "Vertikal", "Bild im Frequenzbereich", "Zu bereinigenden Bereich wählen", "Löschen", "Zurücksetzen",
    "Animieren", "Filter laden", "Filter speichern", "Relief", "Drucken", "Ränder", "Zoll", "Rechts", "Unten",
    "Position", "Größe", "Normal", "An Seite anpassen", "Auf Seite strecken", "Angegebene Größe", "Gammakorrektur",
    "Wert", "Druckeinrichtung", "Linker Rand", "Oberer Rand", "Rechter Rand", "Unterer Rand", "Lage/Größe",
    "Oben links", "Oben Mitte", "Oben rechts", "Mitte links", "Mitte", "Mitte rechts", "Unten links", "Unten Mitte",
    "Unten rechts", "Schließen", "Anwenden", "Maßeinheiten", "Einheiten", "Rate", "Alle Grafiken",
    "Video für Windows", "Datei", "Speicher", "Automatische Vorschau", "Alle drucken", "Auswahl drucken",
    "Allgemeine Bilddateien", "Alle Dateien", "HSV", "HSL", "RGB", "FFT", "Sharpen", "Channels",
};

// Written in UTF-8; the table holds code page 1251.
const TRow Russian = {
    "Просмотр", "Оригинал", "Результат", "OK", "Отмена", "Блокировать", "Копировать результат в оригинал", "Контраст",
    "Яркость", "Оттенок", "Насыщенность", "Значение", "Основной цвет", "Новый цвет", "Светимость", "Красный",
    "Зелёный", "Синий", "Значения фильтра", "Заготовки", "Делитель", "Загрузить", "Сохранить", "Выравнивание",
    "Порог", "Выровнять", "Гистограмма", "Серый", "Свет", "Слева", "Сверху", "Ширина", "Высота", "Цвет",
    "Количество исходных изображений", "Линза", "Преломление", "Настройка параметров", "Качество", "Метод DCT",
    "Сглаживание", "Оттенки серого", "Оптимизация", "Оригинал", "Упакованный", "Дополнительно", "Прогрессивный",
    "Сжатие", "Номер изображения", "Фотометрия", "Сведения о сканированном документе", "Имя", "Описание",
    "Имя страницы", "Номер страницы", "из", "Гориз. позиция (дюймы)", "Верт. позиция (дюймы)", "Цвета", "Прозрачный",
    "Прозрачный цвет", "Чересстрочный", "Фон", "Гориз. позиция", "Верт. позиция", "Задержка", "Фильтр", "Волна",
    "Амплитуда", "Длина волны", "Фаза", "Отражение", "Фильтр пользователя", "Морфологические фильтры", "Размер окна",
    "Максимум", "Минимум", "Размыкание", "Замыкание", "Повернуть", "Отразить", "По горизонтали", "По вертикали",
    "Изображение в частотной области", "Выберите область для очистки", "Очистить", "Сбросить", "Анимация",
    "Загрузить фильтр", "Сохранить фильтр", "Рельеф", "Печать", "Поля", "дюймы", "Справа", "Снизу", "Положение",
    "Размер", "Обычный", "Fit to page", "Stretch to page", "Заданный размер", "Гамма-коррекция", "Значение",
    "Настройка печати", "Левое поле", "Верхнее поле", "Правое поле", "Нижнее поле", "Положение/размер",
    "Сверху слева", "Сверху по центру", "Сверху справа", "По центру слева", "По центру", "По центру справа",
    "Снизу слева", "Снизу по центру", "Снизу справа", "Закрыть", "Применить", "Единицы измерения", "Единицы",
    "Степень", "Все изображения", "Видео для Windows", "Файл", "Память", "Блокировать", "Print All", "Print Selected",
    "Common Graphic Files", "All Files", "HSV", "HSL", "RGB", "FFT", "Sharpen", "Channels",
};

// The table is built on the first call, so code that runs during static initialisation can already
// use it, whatever the order of the source files. Its cells start as empty strings, and IEMsg
// returns empty words until IEInitMsgTable or IESetMsg has filled them.
std::array<std::array<AnsiString, WordCount>, 5>& Table() {
  static std::array<std::array<AnsiString, WordCount>, 5> table;
  return table;
}

}  // namespace

// Stores under Lang exactly as given, without the mapping of IEMsgRow. IEMsg never reads a row
// named msSystem, so a caller who wants to change the words shown for the user's locale passes
// IEMsgRow(msSystem) instead. An empty Text brings back the English word for that number, and a
// new English word also shows wherever another row is empty.
void IESetMsg(TMsgLanguage Lang, Byte Index, const AnsiString& Text) {
  // Both tests guard the array accesses, which check nothing themselves: Index has to stay below
  // 139 although a Byte reaches 255, and Lang has to name one of the rows.
  if (Index < WordCount && Lang <= msUser) Table()[Lang][Index] = Text;
}

// The result is a row that holds words, never msSystem, so IEMsg can index the table with it
// directly.
TMsgLanguage IEMsgRow(TMsgLanguage Lang) {
  // This test comes first so that a value beyond the last row, such as one read from old settings,
  // ends as English and not as an index past the table.
  if (Lang > msUser) return msEnglish;
  if (Lang != msSystem) return Lang;
  // The locale is asked for on each call with msSystem; nothing is remembered here. A further
  // language needs its own row, a case here and a line in IEInitMsgTable.
  switch (UserLanguage()) {
    case TUserLanguage::German: return msGerman;
    case TUserLanguage::Russian: return msRussian;
    default: return msEnglish;
  }
}

// Looks the word up in two steps: the row that IEMsgRow picks, then the English row when that cell
// is empty. The user row can therefore be filled in part: with only word 4 set, word 5 still comes
// out as "Lock preview". The word is returned by value, so a later IESetMsg does not change what
// the caller holds.
AnsiString IEMsg(Byte Index, TMsgLanguage Lang) {
  if (Index >= WordCount) return AnsiString();
  Lang = IEMsgRow(Lang);
  const AnsiString& word = Table()[Lang][Index];
  return word.empty() ? Table()[msEnglish][Index] : word;
}

// Has to run before the dialogs ask for words. Running it again overwrites changes made to the
// English, German and Russian rows, but leaves the user row alone.
void IEInitMsgTable() {
  // The counter is a Byte: with a WordCount of 256 or more it would wrap to 0 and the loop would
  // never end.
  for (Byte i = 0; i < WordCount; ++i) {
    IESetMsg(msEnglish, i, English[i]);
    // The English words are plain ASCII and need no conversion. The German ones are decoded from
    // UTF-8 and encoded again with one byte per character: "Höhe" shrinks from 5 bytes to 4, its
    // "ö" going from C3 B6 to F6.
    IESetMsg(msGerman, i, WideToCodePage(UTF8Decode(German[i]), TCodePage::cp1252));
    IESetMsg(msRussian, i, Cp1251(Russian[i]));
  }
}

void IEFreeMsgTable() {
  // Swapping with a temporary hands it the old buffer, which is freed when the temporary dies;
  // assigning an empty string could keep the memory. The array itself stays, so IEInitMsgTable can
  // fill it again.
  for (auto& row : Table())
    for (AnsiString& word : row) AnsiString().swap(word);
}
