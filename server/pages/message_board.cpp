// The message board: short messages, newest first, posted through a plain form.
#include "server/pages/form.h"
#include "server/pages/html.h"
#include "server/pages/pages.h"

namespace server {
namespace {

// Shows the message board and takes new posts for it. MessageBoardPage writes the form and then
// the stored messages, escaping names and texts as it prints them. PostMessage parses the
// submitted form, trims and checks the fields, and stores the message as typed, so the escaping is
// left to the display side. A failed check ends in a 400 page with a link back; a stored message
// ends in a redirect to the board.
std::string trim(std::string s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  // Blank text has to leave here: substr throws when it starts at npos.
  if (first == std::string::npos) return {};
  const auto last = s.find_last_not_of(" \t\r\n");
  return s.substr(first, last - first + 1);
}

Answer refused(std::string_view why) {
  return HtmlAnswer(Page("Message board", "<p>" + Escape(why) +
                                              "</p><p><a href=\"/tumblix/index.shtml#mboard\">Back to the board</a></p>"),
                    400);
}

}  // namespace

Answer MessageBoardPage(Services& s) {
  std::string body =
      "<p>Talk about levels, demos and skins with other players.</p>\n"
      "<form method=\"post\" action=\"/tumblix/index.shtml\">"
      "<p><label>Name<br><input type=\"text\" name=\"name\" maxlength=\"" +
      std::to_string(MESSAGE_NAME_MAX) +
      "\"></label></p>"
      "<p><label>Message<br><textarea name=\"text\" rows=\"4\" maxlength=\"" +
      std::to_string(MESSAGE_TEXT_MAX) +
      "\"></textarea></label></p>"
      "<p><button type=\"submit\">Post</button></p></form>\n"
      "<section id=\"mboard\">\n";
  const std::vector<Message> messages = s.store.Messages(MESSAGES_SHOWN);
  if (messages.empty()) body += "<p>No messages yet.</p>\n";
  // Line breaks are kept for the message text alone; in a name a line end shows as U+FFFD.
  for (const Message& m : messages)
    body += "<div class=\"message\"><div class=\"meta\"><b>" + Escape(m.name) + "</b>, " + FormatTime(m.time) +
            "</div>" + Escape(m.text, true) + "</div>\n";
  body += "</section>\n";
  return HtmlAnswer(Page("Message board", body));
}

Answer PostMessage(Services& s, std::string_view form_body) {
  auto fields = ParseForm(form_body);
  // Looking up a missing field inserts an empty string, so absent and blank fields are treated
  // alike. Trimming comes before the checks, so surrounding blanks do not count towards the
  // limits.
  std::string name = trim(fields["name"]);
  const std::string text = trim(fields["text"]);
  if (name.empty()) name = "Anonymous";
  if (text.empty()) return refused("A message needs some text.");
  if (name.size() > MESSAGE_NAME_MAX) return refused("A name is at most 24 characters long.");
  if (text.size() > MESSAGE_TEXT_MAX) return refused("A message is at most 500 characters long.");
  s.store.AddMessage(name, text, s.clock());
  return RedirectAnswer("/tumblix/index.shtml#mboard");
}

Answer NotFoundPage() { return HtmlAnswer(Page("Not found", "<p>There is no such page here.</p>"), 404); }

}  // namespace server
