#pragma once

#include "Template.h"

#include <QByteArray>

namespace Reports {

// The template now written over file, the XML that reads as the template read: what did not
// change keeps its text, its attributes' order and the comments around it; a changed element
// keeps its attributes in their order and place, and only the changed values are written anew.
// A file that is not well-formed XML gets now.toXml().
QByteArray templateXmlOver(const Template &now, const QByteArray &file, const Template &read);

} // namespace Reports
