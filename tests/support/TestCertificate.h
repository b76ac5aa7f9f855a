#pragma once

#include <QString>

// Makes a fresh self-signed certificate for 127.0.0.1 and localhost (valid two days) with its
// key, as PEM files, through the openssl command. Throws std::runtime_error when that fails.
void MakeTestCertificate(const QString &certificateFile, const QString &keyFile);
