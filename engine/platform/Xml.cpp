/*
 * Wraps a pugixml tree behind types that keep pugixml out of the header. A document owns the tree
 * through its Impl, while an element is just a raw node pointer that is turned back into a pugixml
 * handle for each query. The string views handed out point into the tree's own memory, so they
 * expire with it: on the next parse as well as on destruction.
 */
#include "engine/platform/Xml.h"

#include <pugixml.hpp>

namespace engine {
namespace {

pugi::xml_node nodeOf(void* p) { return pugi::xml_node(static_cast<pugi::xml_node_struct*>(p)); }

}  // namespace

std::string_view XmlElement::name() const { return node_ ? nodeOf(node_).name() : std::string_view{}; }

std::optional<std::string_view> XmlElement::attribute(std::string_view name) const {
  if (!node_) return std::nullopt;
  // pugixml looks attributes up by C string; compare views instead so the name needs no copy.
  for (pugi::xml_attribute a : nodeOf(node_).attributes()) {
    // The first match wins if a name is repeated.
    if (name == a.name()) return std::string_view(a.value());
  }
  return std::nullopt;
}

std::vector<XmlElement> XmlElement::children(std::string_view name) const {
  std::vector<XmlElement> out;
  if (!node_) return out;
  for (pugi::xml_node c : nodeOf(node_).children()) {
    if (c.type() == pugi::node_element && name == c.name()) out.push_back(XmlElement(c.internal_object()));
  }
  return out;
}

std::vector<XmlElement> XmlElement::children() const {
  std::vector<XmlElement> out;
  if (!node_) return out;
  for (pugi::xml_node c : nodeOf(node_).children()) {
    if (c.type() == pugi::node_element) out.push_back(XmlElement(c.internal_object()));
  }
  return out;
}

struct XmlDocument::Impl {
  pugi::xml_document doc;
  pugi::xml_node root;
};

XmlDocument::XmlDocument() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is complete, as unique_ptr needs that to delete it.
XmlDocument::~XmlDocument() = default;
XmlDocument::XmlDocument(XmlDocument&&) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&&) noexcept = default;

bool XmlDocument::parse(std::string_view text) {
  // A moved-from document has no Impl; a new one lets it be parsed again.
  if (!impl_) impl_ = std::make_unique<Impl>();
  // Dropped first, because loading destroys the tree this handle points into.
  impl_->root = pugi::xml_node();
  error_.clear();
  // parse_default leaves out parse_doctype: a DOCTYPE is skipped, its entities never expand.
  const pugi::xml_parse_result r =
      impl_->doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!r) {
    error_ = std::string(r.description()) + " at offset " + std::to_string(r.offset);
    impl_->doc.reset();
    return false;
  }
  int roots = 0;
  for (pugi::xml_node c : impl_->doc.children()) {
    if (c.type() == pugi::node_element) {
      // Keeps the first root but goes on counting: "<a/><b/>" ends with 2 and is refused below.
      if (roots++ == 0) impl_->root = c;
    } else if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
      error_ = "text outside the root element";
      break;
    }
  }
  // The count is judged only without an earlier error, since the break above leaves it incomplete.
  if (error_.empty() && roots != 1) error_ = roots == 0 ? "no root element" : "more than one root element";
  if (!error_.empty()) {
    impl_->root = pugi::xml_node();
    impl_->doc.reset();
    return false;
  }
  return true;
}

XmlElement XmlDocument::root() const {
  return impl_ && impl_->root ? XmlElement(impl_->root.internal_object()) : XmlElement();
}

}  // namespace engine
