#pragma once
// SPDX-License-Identifier: MIT
// qz-crypt, for the people who set up installations: profiles and other
// settings files are encrypted and cannot be edited by hand.
//   qz-crypt show FILE                       print the text of a container or plain file
//                                            (stderr: the key it was read with)
//   qz-crypt write FILE [--method 0|1|3]     write standard input as FILE (default method 3)
//   qz-crypt get FILE SECTION KEY            print one value of an encrypted ini file
//   qz-crypt set FILE SECTION KEY VALUE      write one value (the file keeps its method;
//                                            a new file gets method 3, or --method); a
//                                            password only into an encrypted file that
//                                            no other user can read, or --allow-plain-password
//   qz-crypt rekey FILE                      rewrite a container with the installation's key
//   qz-crypt encrypt|decrypt [--key A|B] VALUE
// A VALUE of "-" is read as one line from standard input, which keeps secrets
// out of the process list and the shell history.
// Exit codes: 0 success, 1 a file that cannot be read or written, 2 usage
// error (one line).  Nothing it reads or decrypts is logged.

#include <QStringList>
#include <QTextStream>

namespace qz {

// arguments without the program name
int runQzCrypt(const QStringList &arguments, QTextStream &in, QTextStream &out, QTextStream &err);

} // namespace qz
