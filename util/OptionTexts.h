#pragma once
// The texts of the main window's option fields that the settings store
// checks too, before any window exists. Pure text logic.
#include <QString>
#include <cstdint>
#include <optional>

// Numbered name templates: a prefix or suffix text whose first run of colons
// stands for a row's number.
// A run longer than this many colons keeps only this many digits.
inline constexpr int kMaxTemplateDigits = 30;

struct NameTemplate {
    QString head;  // before the run; the whole text when it holds no colon
    QString zeros; // one "0" per colon of the run, at most 30
    QString tail;  // after the run

    // None when a second run of colons follows the first.
    static std::optional<NameTemplate> Parse(const QString& text);
    // The template as the user sees it: head, one colon per zero, tail.
    QString Text() const;
    // The head, the number zero-padded to the run's length (a minus sign in
    // front of a negative one, every digit of a longer one kept), the tail.
    // Without a run only the head.
    QString Render(int64_t number) const;
};

// The length of the run of colons that begins at UTF-16 offset first (which
// holds a colon), or -1 when another colon follows the run.
int32_t ColonRun(const QString& text, qsizetype first);

// The walk depth: blanks removed, a number whose whole part is 0 to 9999.
bool DepthAccepted(const QString& text);
