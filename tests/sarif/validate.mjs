// Validates railscen's SARIF logs with the SARIF multitool (installed by scripts/install-deps
// into node_modules here): `railscen check --format sarif` on the stored scenario (no result),
// a signal on a speed board (an error with a note), a scenario with several warnings and one
// with an error among warnings of other kinds. Each log must satisfy the SARIF 2.1.0 schema and
// the validator's rules with no error or warning, and every rule in it must have a short and a
// full description and an absolute help link to a heading of docs/format.md.
//
//   node tests/sarif/validate.mjs RAILSCEN_PATH

import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const scenarios = join(here, '..', 'scenarios');
const reference = join(here, '..', '..', 'docs', 'format.md');
const railscen = process.argv[2] && resolve(process.argv[2]);
const validator = join(here, 'node_modules', '@microsoft', 'sarif-multitool', 'bin.js');

let failed = false;
function fail(message) {
  console.error(`FAIL: ${message}`);
  failed = true;
}

if (!railscen) {
  console.error('usage: node validate.mjs RAILSCEN_PATH');
  process.exit(2);
}
if (!existsSync(validator)) {
  console.error(`the SARIF multitool is missing (${validator}); run scripts/install-deps`);
  process.exit(1);
}

// The anchors a Markdown viewer gives the headings of docs/format.md: lower case, blanks as
// hyphens, other punctuation dropped, with a count to tell a heading met twice.
const anchors = new Map();
for (const line of readFileSync(reference, 'utf8').split('\n')) {
  const heading = /^#+\s+(.*)$/.exec(line);
  if (!heading) continue;
  const anchor = heading[1].trim().toLowerCase().replace(/[^\p{L}\p{N} _-]/gu, '')
    .replace(/ /g, '-');
  anchors.set(anchor, (anchors.get(anchor) ?? 0) + 1);
}

// What a rule must carry for a viewer to explain it: both descriptions and an absolute help
// link to a heading the reference holds once.
function ruleFaults(rule) {
  const faults = [];
  for (const field of ['shortDescription', 'fullDescription']) {
    const text = rule[field]?.text;
    if (typeof text !== 'string' || text.trim() === '') faults.push(`no ${field}.text`);
  }
  let link = null;
  try {
    link = new URL(rule.helpUri);
  } catch {
    faults.push(`helpUri ${JSON.stringify(rule.helpUri)} is not an absolute URI`);
  }
  if (link) {
    const anchor = decodeURIComponent(link.hash.slice(1));
    if (!link.pathname.endsWith('/format.md') || anchors.get(anchor) !== 1) {
      faults.push(`helpUri ${rule.helpUri} names no single heading of docs/format.md`);
    }
  }
  return faults;
}

const work = mkdtempSync(join(tmpdir(), 'railscen-sarif-'));
try {
  const sources = spawnSync(railscen, ['sources', join(work, 'stored')], { encoding: 'utf8' });
  if (sources.status !== 0) throw new Error(`railscen sources failed: ${sources.stderr}`);

  const cases = [
    { name: 'stored', folder: join(work, 'stored'), line: 'VELARO-CUSTRA _linea.txt',
      train: 'VELARO-CUSTRA _R 40817-.txt', status: 0,
      expect: (results) => results.length === 0 },
    { name: 'board', folder: join(scenarios, 'board'), line: 'Board_linea.txt',
      train: 'Board_R 1-.txt', status: 1,
      expect: (results) => results.length === 1 && results[0].ruleId === 'RS16' &&
        results[0].relatedLocations?.length === 1 },
    { name: 'warnings', folder: join(scenarios, 'warnings'), line: 'Warn_linea.txt',
      train: 'Warn_R 2-.txt', status: 0,
      expect: (results) => results.length >= 4 && results.every((r) => r.level === 'warning') },
    { name: 'errors', folder: join(scenarios, 'errors'), line: 'Errors_linea.txt',
      train: 'Errors_R 3-.txt', status: 1,
      expect: (results) => results.length === 4 && results[0].ruleId === 'RS8' &&
        results[0].level === 'error' &&
        results.slice(1).map((r) => r.ruleId).sort().join() === 'clock-field,continued,cut-off' },
  ];
  const logs = [];
  for (const c of cases) {
    const run = spawnSync(railscen, ['check', '--format', 'sarif', c.line, c.train],
                          { cwd: c.folder, encoding: 'utf8' });
    if (run.status !== c.status) {
      fail(`${c.name}: exit status ${run.status}, expected ${c.status}; ${run.stderr}`);
      continue;
    }
    const log = join(work, `${c.name}.sarif`);
    writeFileSync(log, run.stdout);
    const { results, tool } = JSON.parse(run.stdout).runs[0];
    if (!c.expect(results)) fail(`${c.name}: unexpected results ${JSON.stringify(results)}`);
    const rules = tool.driver.rules ?? [];
    for (const rule of rules) {
      for (const fault of ruleFaults(rule)) fail(`${c.name}: rule ${rule.id}: ${fault}`);
    }
    for (const r of results) {
      if (rules[r.ruleIndex]?.id !== r.ruleId) fail(`${c.name}: ${r.ruleId} is not its rule's`);
    }
    console.log(`${c.name}: ${results.length} results, ${rules.length} rules`);
    logs.push(log);
  }

  // One validator run for all logs (it takes seconds to start); its own findings are a SARIF
  // log too.
  const findings = join(work, 'validation.sarif');
  const validate = spawnSync(process.execPath,
                             [validator, 'validate', ...logs, '--output', findings],
                             { encoding: 'utf8' });
  if (!existsSync(findings)) {
    fail(`the validator wrote no findings (status ${validate.status}):\n${validate.stdout}\n` +
         `${validate.stderr}`);
  } else {
    const run = JSON.parse(readFileSync(findings, 'utf8')).runs[0];
    // One advice is left aside: SARIF2005 asks for the tool's web address (informationUri),
    // which railscen does not have. Every other error or warning fails the test.
    const serious = (run.results ?? []).filter(
      (r) => r.level !== 'note' && r.level !== 'none' && r.ruleId !== 'SARIF2005');
    for (const r of serious) {
      const where = r.locations?.[0]?.physicalLocation?.artifactLocation?.uri ?? '';
      fail(`validator ${r.level ?? 'warning'} ${r.ruleId} in ${where}: ` +
           JSON.stringify(r.message));
    }
    if (validate.status !== 0 && serious.length === 0) {
      fail(`validator exit status ${validate.status}:\n${validate.stdout}`);
    }
    console.log(`validator: ${logs.length} logs, ${(run.results ?? []).length} findings, ` +
                `${serious.length} errors or warnings`);
  }
} finally {
  rmSync(work, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);
