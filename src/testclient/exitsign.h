#pragma once

class QPixmap;
class QSize;
class QString;

// The Exit button's picture: the red sign with `word` in white capitals across
// it, in a bold face made narrower or smaller until the word fits the sign.
[[nodiscard]] QPixmap ExitSign(const QString &word, const QSize &size);
