#!/usr/bin/env node
// Makes the one-file page, lemniskata.html: index.html with the program
// (linked with its .wasm inside its .js) in an element of its own, the font
// and the icons as data: URLs and the font's licence in a comment. It fails
// where the program would end its element early, where index.html no longer
// names what it replaces, and where the file is larger than a teacher can
// mail or upload with ease (MAX_GZIPPED bytes gzipped).
//
//   node one_file.js OUT INDEX PROGRAM PNG SVG FONT LICENCE
'use strict';
const fs = require('fs');
const zlib = require('zlib');

const MaxGzipped = 200 * 1000;
const [out, index, program, png, svg, font, licence] = process.argv.slice(2);

function fail(message) {
  console.error(`one_file.js: ${message}`);
  process.exit(1);
}
if (!licence) fail('usage: node one_file.js OUT INDEX PROGRAM PNG SVG FONT LICENCE');

const code = fs.readFileSync(program, 'utf8');
// An HTML parser ends a script element at "</script" whatever the element's
// type, and "<!--" followed by "<script" would keep it from ending at all.
for (const bad of ['</script', '<!--']) {
  const at = code.toLowerCase().indexOf(bad);
  if (at >= 0) fail(`${program} contains "${bad}" at ${at}: it cannot be put inside a <script> element`);
}

const dataUrl = (file, type) => `data:${type};base64,${fs.readFileSync(file).toString('base64')}`;
let page = fs.readFileSync(index, 'utf8');
function replaceOnce(what, by) {
  const parts = page.split(what);
  if (parts.length !== 2) fail(`${index} names "${what}" ${parts.length - 1} times, not once`);
  page = parts[0] + by + parts[1];
}
replaceOnce('url(LiberationSans-Regular.ttf)', `url(${dataUrl(font, 'font/ttf')})`);
replaceOnce('href="lemniskata.png"', `href="${dataUrl(png, 'image/png')}"`);
replaceOnce('href="lemniskata.svg"', `href="${dataUrl(svg, 'image/svg+xml')}"`);

const notice = fs.readFileSync(licence, 'utf8').replace(/--/g, '- -').replace(/\s+$/, '');
replaceOnce('<style>', `<!--
The face of this page is Liberation Sans (LiberationSans-Regular.ttf), embedded
below as a data: URL. Its licence:

${notice}
-->
<style>`);
// The program's element comes before the loader, which reads it once the
// font is there.
replaceOnce('\n<script>\n', `\n<script type="text/plain" id="lk-program">${code}</script>\n<script>\n`);

const gzipped = zlib.gzipSync(Buffer.from(page, 'utf8'), { level: 9 }).length;
if (gzipped > MaxGzipped) fail(`${out} would be ${gzipped} bytes gzipped, more than ${MaxGzipped}`);
fs.writeFileSync(out, page);
console.log(`${out}: ${Buffer.byteLength(page)} bytes, ${gzipped} gzipped`);
