// Makes the page's site (build-web/site/) from the build's outputs: the asset pack in parts (see
// pack-parts.mjs), every file but the page and its service worker under a name carrying its
// content's hash (NAME.HASH.EXT, the first 16 hex digits of its SHA-256), the web app manifest, and
// beside every file its gzip (.gz) and brotli (.br) forms for the server to send as they are.
// The page gets the hashed names, preload links for what it needs first, and the table of the
// files and parts (<script id="plumwick-site" type="application/json">) its loader reads.
// usage: node make-site.mjs --stage DIR --assets DIR --inventory DIR --out DIR
//   stage      plumwick.js, plumwick.wasm and the page's files (hosts/web/page/)
//   assets     the native build's generated pack (build/assets)
//   inventory  assets/inventory (the inventories and the scenes' load lists)
import crypto from "node:crypto";
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import { listFiles, packBytes } from "./make-pack.mjs";
import { PARTS, REST } from "./pack-parts.mjs";

const args = {};
for (let i = 2; i + 1 < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, "")] = process.argv[i + 1];
for (const need of ["stage", "assets", "inventory", "out"]) {
  if (!args[need]) {
    console.error("usage: node make-site.mjs --stage DIR --assets DIR --inventory DIR --out DIR");
    process.exit(2);
  }
}

// The page's own files: the page and its service worker keep their names (the browser asks for
// them by name and revalidates them); the pictures the generator draws for the page leave the pack.
const FIXED_NAMES = ["index.html", "service-worker.js"];
const ICONS = [
  { name: "icon-192.png", sizes: "192x192" },
  { name: "icon-512.png", sizes: "512x512" },
  { name: "favicon.png", sizes: "48x48" },
];
const MANIFEST = {
  name: "plumwick: tree house fun",
  short_name: "plumwick",
  start_url: "./",
  scope: "./",
  display: "fullscreen",
  orientation: "landscape",
  background_color: "#000000",
  theme_color: "#5ab3e8",
};

const hashOf = (bytes) => crypto.createHash("sha256").update(bytes).digest("hex").slice(0, 16);
const hashedName = (name, bytes) => {
  const dot = name.lastIndexOf(".");
  return `${name.slice(0, dot)}.${hashOf(bytes)}${name.slice(dot)}`;
};

// ---- the inventories: file names as the game loads them (trailing blanks kept)
const readList = (file) => fs.readFileSync(file, "utf8").split("\n").map((l) => l.replace(/\r$/, ""))
  .filter((l) => l.trim() !== "" && !l.startsWith("#"));
const sceneDir = path.join(args.inventory, "scenes");
const sceneLists = new Map(fs.readdirSync(sceneDir).filter((f) => f.endsWith(".txt"))
  .map((f) => [f.slice(0, -4), readList(path.join(sceneDir, f))]));
function sceneFiles(scene, seen = new Set()) {
  if (seen.has(scene)) return [];
  seen.add(scene);
  const files = [];
  for (const line of sceneLists.get(scene) || []) {
    if (line.startsWith("+ ")) files.push(...sceneFiles(line.slice(2).trim(), seen));
    else files.push(line.replace(/^music: /, ""));
  }
  return files;
}

// ---- the pack's files into parts
// The generator's contact sheet is for people reviewing the pictures; the game never loads it.
const leftOut = new Set([...ICONS.map((i) => i.name), "contact-sheet.png"]);
const assets = listFiles(args.assets, "/assets").filter((e) => !leftOut.has(e.path.slice("/assets/".length)));
const partOf = new Map();  // asset name (English for the voice lines) -> part
for (const part of PARTS) {
  const names = [...part.inventories.flatMap((f) => readList(path.join(args.inventory, f))),
                 ...part.scenes.flatMap((s) => sceneFiles(s)), ...(part.files || [])];
  for (const n of names) if (!partOf.has(n)) partOf.set(n, part.name);
}
const parts = new Map([...PARTS.map((p) => p.name), REST].map((n) => [n, []]));
for (const e of assets) {
  const rel = e.path.slice("/assets/".length);
  const slash = rel.lastIndexOf("/");
  const folder = slash < 0 ? "" : rel.slice(0, slash);
  const part = folder === "fonts" ? PARTS.find((p) => p.fonts).name : partOf.get(rel.slice(slash + 1)) || REST;
  parts.get(part).push(e);
}

fs.mkdirSync(args.out, { recursive: true });
const written = new Map();  // site name -> bytes
const table = { files: {}, parts: [], scenes: {} };
const publish = (name, bytes, fixed = false) => {
  const site = fixed ? name : hashedName(name, bytes);
  written.set(site, bytes);
  if (!fixed) table.files[name] = site;
  return site;
};

for (const [name, entries] of parts) {
  if (entries.length === 0) continue;
  const bytes = packBytes(entries);
  const url = publish(`assets-${name}.pack`, bytes);
  table.parts.push({ name, url, size: bytes.length, count: entries.length });
}
for (const part of PARTS) {
  for (const scene of part.scenes) {
    const needs = new Set([part.name, ...(part.needs || [])]);
    for (const f of sceneFiles(scene)) if (partOf.has(f)) needs.add(partOf.get(f));
    table.scenes[scene] = PARTS.map((p) => p.name).filter((n) => needs.has(n) && table.parts.some((q) => q.name === n));
  }
}

// ---- the page's files, the icons and the manifest
for (const f of fs.readdirSync(args.stage).sort()) {
  if (FIXED_NAMES.includes(f)) continue;
  publish(f, fs.readFileSync(path.join(args.stage, f)));
}
const manifest = { ...MANIFEST, icons: [] };
for (const icon of ICONS) {
  const bytes = fs.readFileSync(path.join(args.assets, icon.name));
  const url = publish(icon.name, bytes);
  if (icon.name.startsWith("icon-")) manifest.icons.push({ src: url, sizes: icon.sizes, type: "image/png", purpose: "any" });
}
publish("manifest.webmanifest", Buffer.from(JSON.stringify(manifest, null, 2) + "\n"));

// The page: its references to the page's files by hashed name, then what to fetch at once.
let page = fs.readFileSync(path.join(args.stage, "index.html"), "utf8");
for (const [name, site] of Object.entries(table.files)) page = page.split(`"${name}"`).join(`"${site}"`);
const early = [
  `<link rel="preload" href="${table.files["plumwick.wasm"]}" as="fetch" crossorigin>`,
  `<link rel="preload" href="${table.parts[0].url}" as="fetch" crossorigin>`,
  `<link rel="preload" href="${table.files["plumwick.js"]}" as="script">`,
  `<script id="plumwick-site" type="application/json">${JSON.stringify(table)}</script>`,
];
if (!page.includes("</head>")) throw new Error("index.html has no </head>");
page = page.replace("</head>", `${early.join("\n")}\n</head>`);
written.set("index.html", Buffer.from(page));
written.set("service-worker.js", fs.readFileSync(path.join(args.stage, "service-worker.js")));

// ---- out: each file with its compressed forms; what an earlier build left under other hashes goes
const HASHED = /\.[0-9a-f]{16}\.[^.]+(\.gz|\.br)?$/;
// So do the unhashed names this build's files had before the site had hashed names.
const unhashed = new Set(["assets.pack", ...Object.keys(table.files)]);
for (const f of fs.readdirSync(args.out)) {
  const plain = f.replace(/\.(gz|br)$/, "");
  if ((HASHED.test(f) || unhashed.has(plain)) && !written.has(plain)) fs.rmSync(path.join(args.out, f));
}
const writeAtomic = (file, bytes) => {
  fs.writeFileSync(`${file}.tmp`, bytes);
  fs.renameSync(`${file}.tmp`, file);
};
let total = 0, totalBr = 0;
for (const [name, bytes] of written) {
  const file = path.join(args.out, name);
  // A hashed file already there has these bytes and its compressed forms.
  if (HASHED.test(name) && fs.existsSync(`${file}.br`) && fs.existsSync(`${file}.gz`) && fs.existsSync(file)) {
    total += bytes.length;
    totalBr += fs.statSync(`${file}.br`).size;
    continue;
  }
  const gz = zlib.gzipSync(bytes, { level: 9 });
  const br = zlib.brotliCompressSync(bytes, { params: {
    [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length } });
  writeAtomic(`${file}.gz`, gz);
  writeAtomic(`${file}.br`, br);
  writeAtomic(file, bytes);
  total += bytes.length;
  totalBr += br.length;
}
const mb = (n) => (n / 1048576).toFixed(2);
console.log(`${args.out}: ${written.size} files, ${mb(total)} MB (${mb(totalBr)} MB as brotli); the pack's parts: ` +
  table.parts.map((p) => `${p.name} ${p.count} files ${mb(p.size)} MB`).join(", "));
