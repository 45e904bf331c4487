// Writes the public-holiday data file of Orvan Calendar from the npm package
// date-holidays. Run by a maintainer through scripts/update-public-holidays,
// never by the build. Usage: node public-holidays.mjs DATE_HOLIDAYS_DIR OUTPUT
//
// The file (UTF-8, tab-separated, one record a line):
//   orvan-public-holidays  2  FIRST-YEAR  LAST-YEAR  SOURCE VERSION
//   substitute  LANG=TEXT ...            what a substitute day adds to a name
//   name  LANG=TEXT ...                  the Nth name line is name N (from 0)
//   country  CODE  NAME  ALIASES  LANGUAGES
//   holiday  TYPE  NAME  SUBSTITUTE  DAYS
//   national  HOLIDAYS
//   region  CODE  NAME  LANGUAGES  HOLIDAYS
// A country's holiday lines are numbered from 0; `national` and each region
// list the numbers of theirs. TYPE is public, bank, optional, school or
// observance; SUBSTITUTE is 1 for a day that stands in for another. DAYS are
// YYYY-MM-DD dates, the last of them may be MM-DD/YEAR: that day every year
// from YEAR on.
// LANGUAGES (space-separated, first the country's own) pick a name's text.
import fs from 'node:fs'
import path from 'node:path'
import { pathToFileURL } from 'node:url'

const FIRST_YEAR = 1990
const LAST_YEAR = 2060
const DAY = 24 * 3600 * 1000

const [packageDir, output] = process.argv.slice(2)
if (!packageDir || !output) {
  console.error('usage: node public-holidays.mjs DATE_HOLIDAYS_DIR OUTPUT')
  process.exit(2)
}
// The package's ES module: its CommonJS build fails on the Chinese calendar.
const manifest = JSON.parse(fs.readFileSync(path.join(packageDir, 'package.json'), 'utf8'))
const { default: Holidays } = await import(pathToFileURL(path.resolve(packageDir, manifest.exports['.'].import)))
const version = manifest.version

// The data set's few codes that are not ISO 639-1.
const LANGUAGE = { jp: 'ja', cz: 'cs', ge: 'ka' }
const language = (code) => LANGUAGE[code] || code

function clean(text) {
  return String(text).replace(/[\t\n\r]+/g, ' ').trim()
}

function texts(name, ownLanguage) {
  const result = {}
  if (typeof name === 'string') {
    result[ownLanguage] = clean(name)
    return result
  }
  for (const [code, text] of Object.entries(name || {})) {
    if (!/^[a-z]{2,3}(-[a-z]{2})?$/.test(code) || typeof text !== 'string' || !clean(text)) continue
    const key = language(code)
    if (!(key in result) || code === key) result[key] = clean(text)
  }
  return result
}

function textLine(kind, dict) {
  return [kind, ...Object.keys(dict).sort().map((code) => code + '=' + dict[code])].join('\t')
}

// The calendar days a holiday covers: those whose noon falls inside it, or
// the day it starts on when it is shorter (an evening).
function daysOf(holiday) {
  const [day, time] = holiday.date.split(' ')
  const start = Date.parse(day + 'T' + (time || '00:00:00') + 'Z')
  const end = start + (holiday.end - holiday.start)
  const days = []
  for (let noon = Date.parse(day + 'T12:00:00Z'); noon < end; noon += DAY) {
    if (noon >= start) days.push(new Date(noon).toISOString().slice(0, 10))
  }
  return days.length ? days : [day]
}

// The days that fall on one month and day every year to the end of the range,
// for 20 years or more, become one MM-DD/YEAR (the calendar's recurring
// holiday); the others stay dates.
function compact(days) {
  days.sort()
  let since = days.length
  const last = days[days.length - 1]
  while (since > 0 && days[since - 1].slice(5) === last.slice(5) &&
    Number(days[since - 1].slice(0, 4)) === LAST_YEAR - (days.length - since)) --since
  if (last.slice(0, 4) !== String(LAST_YEAR) || days.length - since < 20) return days.join(' ')
  return days.slice(0, since).concat([last.slice(5) + '/' + days[since].slice(0, 4)]).join(' ')
}

const names = new Map()
function nameId(dict) {
  const key = JSON.stringify(dict)
  if (!names.has(key)) names.set(key, names.size)
  return names.get(key)
}

const aliasesOf = (() => {
  const iso = JSON.parse(fs.readFileSync('/usr/share/iso-codes/json/iso_3166-1.json', 'utf8'))['3166-1']
  const byCode = {}
  for (const entry of iso) {
    byCode[entry.alpha_2] = [entry.alpha_3, entry.name, entry.common_name].filter(Boolean)
  }
  byCode.GB = (byCode.GB || []).concat(['UK', 'United Kingdom'])
  return (code, name) => [...new Set([...(byCode[code] || []), name].map((a) => a.replace(/\s+/g, '')))]
    .filter((a) => a.toUpperCase() !== code)
})()

// Holidays of one place: holiday key -> its days.
function holidaysOf(country, place, ownLanguage) {
  const found = new Map()
  for (let year = FIRST_YEAR; year <= LAST_YEAR; ++year) {
    for (const h of place.getHolidays(year)) {
      const rule = place.holidays[h.rule]
      const dict = texts(rule && rule.name, ownLanguage)
      if (!Object.keys(dict).length) dict[ownLanguage] = clean(h.name.replace(/ \([^)]*\)$/, ''))
      const key = [h.type, nameId(dict), h.substitute ? 1 : 0].join('\t')
      if (!found.has(key)) found.set(key, [])
      found.get(key).push(...daysOf(h))
    }
  }
  return found
}

const lines = [
  '# Public holidays for Orvan Calendar from date-holidays ' + version +
    ', written by scripts/update-public-holidays; do not edit.',
  '# Data: date-holidays by commenthol and contributors (https://github.com/commenthol/date-holidays,',
  '# sources by country in its data/countries/), licensed CC BY-SA 4.0, as is this file.',
  ['orvan-public-holidays', 2, FIRST_YEAR, LAST_YEAR, 'date-holidays ' + version].join('\t'),
]
const body = []
const world = new Holidays()
const countries = world.getCountries('en')
for (const code of Object.keys(countries).sort()) {
  const national = new Holidays(code)
  const languages = national.getLanguages().map(language)
  const places = [{ code: '', name: '', place: national, languages }]
  const states = world.getStates(code, 'en') || {}
  for (const state of Object.keys(states)) {
    const place = new Holidays(code, state)
    places.push({ code: state, name: states[state], place, languages: place.getLanguages().map(language) })
    const regions = world.getRegions(code, state, 'en') || {}
    for (const region of Object.keys(regions)) {
      const inner = new Holidays(code, state, region)
      places.push({ code: state + '-' + region, name: states[state] + ', ' + regions[region], place: inner,
        languages: inner.getLanguages().map(language) })
    }
  }
  const numbers = new Map()
  const holidayLines = []
  const lists = places.map(({ place, languages }) => {
    const list = []
    for (const [key, days] of holidaysOf(code, place, languages[0])) {
      const line = 'holiday\t' + key + '\t' + compact([...new Set(days)])
      if (!numbers.has(line)) {
        numbers.set(line, holidayLines.length)
        holidayLines.push(line)
      }
      list.push(numbers.get(line))
    }
    return list.sort((a, b) => a - b).join(' ')
  })
  body.push(['country', code, clean(countries[code]), aliasesOf(code, countries[code]).join(' '),
    languages.join(' ')].join('\t'))
  body.push(...holidayLines)
  body.push('national\t' + lists[0])
  places.slice(1).forEach((p, i) => {
    const own = p.languages.join(' ') === languages.join(' ') ? '' : p.languages.join(' ')
    body.push(['region', p.code, clean(p.name), own, lists[i + 1]].join('\t'))
  })
}
lines.push(textLine('substitute', texts(world.__data ? world.__data.getSubstitueNames() : {}, 'en')))
for (const key of names.keys()) lines.push(textLine('name', JSON.parse(key)))
fs.writeFileSync(output, lines.concat(body).join('\n') + '\n')
