#pragma once

#include <QString>

// Where users find the project and its support; the About box links to both.
namespace ProjectLinks {
inline const QString WebPage = QStringLiteral("https://glossmith.example.org");
inline const QString SupportAddress = QStringLiteral("support@glossmith.example.org");
} // namespace ProjectLinks
