// SPDX-FileCopyrightText: 2026 The Tarvina developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Writes the page with the window's sizes from the layout: the canvas holds the
// window and the frame Qt draws around it on the page, and the page's own input
// lies over the entry; then the hash of its style element, by which its
// content security policy allows that element alone.
//   node web_page.mjs LAYOUT_JSON TEMPLATE OUTPUT
import crypto from "node:crypto";
import fs from "node:fs";

const [layoutFile, template, output] = process.argv.slice(2);
const layout = JSON.parse(fs.readFileSync(layoutFile, "utf8"));
// Qt 6.4's frame for a window on the page: a title bar and a border on each side.
const frame = { title: 26, border: 4 };
const entry = layout.controls.find((control) => control.name === "entry");
const values = {
  SCREEN_WIDTH: layout.width + 2 * frame.border,
  SCREEN_HEIGHT: layout.height + frame.title + frame.border,
  ENTRY_LEFT: frame.border + entry.left,
  ENTRY_TOP: frame.title + entry.top,
  ENTRY_WIDTH: entry.width,
  ENTRY_HEIGHT: entry.height,
};
const sized = fs.readFileSync(template, "utf8").replace(/@([A-Z_]+)@/g, (all, name) => {
  if (name === "STYLE_HASH") return all;
  if (!(name in values)) throw new Error(`${template}: no value for ${all}`);
  return String(values[name]);
});
const styles = [...sized.matchAll(/<style>([^]*?)<\/style>/g)];
if (styles.length !== 1) throw new Error(`${template}: ${styles.length} style elements, not one`);
const hash = `sha256-${crypto.createHash("sha256").update(styles[0][1], "utf8").digest("base64")}`;
fs.writeFileSync(output, sized.replaceAll("@STYLE_HASH@", hash));
